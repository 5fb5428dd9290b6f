/*
 * Draws the layer list in one pass from a LayerPicture: the background and header, then the rows
 * in sight, then the footer, which comes last so that it covers whatever part of a row reaches
 * into it.
 */
#include "timeline/LayerListPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include "model/SceneContainer.h"
#include "model/SceneImage.h"
#include "timeline/TimelineGeometry.h"

namespace pelio {

using namespace timeline;

void CLayerListPainter::Paint(QPainter& p, const LayerPicture& g) {
  const int w = g.size.width();
  const int h = g.size.height();
  p.save();
  p.fillRect(0, 0, w, h, colour::kBackground);
  p.fillRect(0, 0, w, 1, colour::kGridLine);
  p.fillRect(0, kRulerHeight, w, 1, colour::kGridLine);
  p.fillRect(0, 1, w, kRulerHeight - 1, colour::kBand);
  if (g.container) {
    p.setFont(g.font);
    const int ascent = QFontMetrics(g.font).ascent();
    const auto& selection = g.container->GetSelection();
    const CSceneImage* selected = selection.empty() ? nullptr : selection.back();
    const int firstRow = FirstRow(g.vertScroll);
    int row = 0;
    for (int i = 0; i < g.container->RawImageCount(); ++i) {
      const CSceneImage* image = g.container->RawImageAt(i);
      if (image->IsDeleted()) continue;
      // Only images that are not deleted are counted, so a deleted one leaves no gap. With
      // firstRow 2 the third of them is the first one drawn, as row - 1 is then 2.
      if (row++ < firstRow) continue;
      const int line = RowTop(firstRow, row - 1) - 1;
      if (line >= h) break;
      p.fillRect(0, line, w, 1, colour::kLightLine);
      p.fillRect(0, line + 17, w, 1, colour::kGridLine);
      const bool isSelected = image == selected;
      p.fillRect(0, line + 1, w, 16, isSelected ? colour::kSelectedRow : colour::kBand);
      p.setPen(isSelected ? colour::kSelectedRowText : colour::kRowText);
      // The point is the text's baseline: an ascent of 11 puts it at line + 13 and the top of the
      // text at line + 2.
      p.drawText(QPoint(5, line + 2 + ascent), QString::fromStdString(image->GetName()));
    }
  }
  const int footer = h - g.footerHeight;
  p.fillRect(0, footer, w, 1, colour::kLightLine);
  p.fillRect(0, footer + 1, w, h - footer - 1, colour::kBand);
  p.restore();
}

}  // namespace pelio
