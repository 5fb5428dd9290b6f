#pragma once
// Paints the layer list: a header band, one row per image of the container with its name
// (the last selected image highlighted), and a footer band level with the grid's
// scroll-bar strip.
#include <QFont>
#include <QSize>

class QPainter;

namespace pelio {

class CSceneContainer;

struct LayerPicture {
  QSize size;
  int vertScroll = 0;                        // the grid's: both panes show the same rows
  int footerHeight = 0;                      // the height of a horizontal scroll bar
  const CSceneContainer* container = nullptr;  // none: the bands alone
  QFont font;
};

class CLayerListPainter {
 public:
  static void Paint(QPainter& p, const LayerPicture& picture);
};

}  // namespace pelio
