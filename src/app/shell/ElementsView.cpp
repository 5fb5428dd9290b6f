#include "shell/ElementsView.h"

namespace pelio {

CElementsView::CElementsView(QWidget* parent) : QFrame(parent) {}

}  // namespace pelio
