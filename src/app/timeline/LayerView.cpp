#include "timeline/LayerView.h"

namespace pelio {

CLayerView::CLayerView(QWidget* parent) : QFrame(parent) {}

}  // namespace pelio
