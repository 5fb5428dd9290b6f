#include "properties/PropertyView.h"

namespace pelio {

CPropertyView::CPropertyView(QWidget* parent) : QFrame(parent) {}

}  // namespace pelio
