#include "properties/PropertyView.h"

namespace pelio {

CPropertyView::CPropertyView(QWidget* parent) : QFrame(parent) {
  // A pane of its own: clicking it takes the keyboard focus, which Delete follows.
  setFocusPolicy(Qt::StrongFocus);
}

}  // namespace pelio
