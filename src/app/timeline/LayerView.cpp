#include "timeline/LayerView.h"

namespace pelio {

CLayerView::CLayerView(QWidget* parent) : QFrame(parent) {
  // A pane of its own: clicking it takes the keyboard focus, which Delete follows.
  setFocusPolicy(Qt::StrongFocus);
}

}  // namespace pelio
