#pragma once
// The program's own icon, drawn at build time at every size of the hicolor theme.
#include <QIcon>

namespace pelio {

QIcon ApplicationIcon();

}  // namespace pelio
