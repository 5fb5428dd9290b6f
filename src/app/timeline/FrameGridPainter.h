#pragma once
// Paints the keyframe grid: the time ruler with its ticks and numbers, one row per image
// of the action with its span, tween dashes and keyframe marks, the selected cell and the
// time cursor. Reads the model at paint time and keeps nothing.
#include <QFont>
#include <QSize>

class QPainter;

namespace pelio {

class CAction;
class CSceneImage;

struct GridPicture {
  QSize size;
  int horzScroll = 0;
  int vertScroll = 0;
  const CAction* action = nullptr;  // none: the ruler alone
  bool dragging = false;            // the cursor head is drawn as a line only
  // A keyframe being dragged along its row: where it would land, drawn hollow.
  const CSceneImage* dragImage = nullptr;
  int dragTarget = -1;
  QFont font;
};

class CFrameGridPainter {
 public:
  static void Paint(QPainter& p, const GridPicture& picture);
};

}  // namespace pelio
