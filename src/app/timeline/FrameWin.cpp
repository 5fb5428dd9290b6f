#include "timeline/FrameWin.h"

namespace pelio {

CFrameWin::CFrameWin(QWidget* parent) : QFrame(parent) {}

}  // namespace pelio
