#include "shell/ComponentsView.h"

namespace pelio {

CComponentsView::CComponentsView(QWidget* parent) : QFrame(parent) {}

}  // namespace pelio
