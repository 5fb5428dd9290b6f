#pragma once
// The font of the texts drawn on the design surface (the sample chat lines, the timeline's
// numbers): the desktop's sans-serif at 11 pixels, backed by a family with Chinese glyphs
// so that the sample lines are readable wherever such a family is installed.
#include <QFont>

namespace pelio {

QFont CanvasFont();

}  // namespace pelio
