#include "canvas/PelioSceneView.h"

namespace pelio {

CPelioSceneView::CPelioSceneView(QWidget* parent) : QFrame(parent) {}

}  // namespace pelio
