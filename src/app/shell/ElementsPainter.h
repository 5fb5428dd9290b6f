#pragma once
// How the library view draws its grid: the selection and thumbnail frames, each
// element's thumbnail and name, and the missing-file mark. It keeps what it made once
// (thumbnails, laid-out names) until an element reloads or the project changes.
#include <QFont>
#include <QImage>
#include <QStaticText>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "shell/ElementThumbnails.h"
#include "shell/ElementsGrid.h"

class QFontMetrics;
class QPainter;

namespace pelio {

class CElement;
class CElementsLibrary;

class CElementsPainter {
 public:
  CElementsPainter();

  // Fills area (logical coordinates of the whole grid) white and draws the cells of the
  // library's live elements that meet it; nothing more without a library.
  void Paint(QPainter& painter, const QRect& area, const CElementsLibrary* library, const CElementsGrid& grid,
             const CElement* selected, const std::unordered_set<const CElement*>& missing);
  // Forgets what was made for one element (reloaded), or for all (another project).
  void Forget(const CElement* element);
  void Clear();
  const CElementThumbnails& Thumbnails() const { return thumbnails_; }

 private:
  // A name shortened to the label's width and laid out once, and drawn once in black
  // for the unselected look; redone when the name or the pixel ratio changes.
  struct Label {
    std::string name;
    QStaticText text;
    QImage black;
    int width = 0;
  };
  void PaintCell(QPainter& painter, const CElementsGrid& grid, int place, const CElement& element,
                 const CElementsLibrary& library, bool selected, bool missing);
  const Label& LabelOf(const CElement& element, const QFontMetrics& metrics, int width, qreal dpr);

  QFont labelFont_;
  CElementThumbnails thumbnails_;
  std::unordered_map<const CElement*, Label> labels_;
};

}  // namespace pelio
