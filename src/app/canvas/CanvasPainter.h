#pragma once
// Paints the design surface from the model: the design area with its frame and handles,
// the background colour and images, the current container's images at its time with
// the selection handles, the drag frames, the sample chat lines and the motion path.
// Pictures come from the cache; nothing here changes the model.
#include <QColor>
#include <vector>

#include "env/Geometry.h"

class QPainter;

namespace pelio {

class CCanvasTransform;
class CPelioSceneDoc;
class CPictureCache;
class CSceneContainer;
class CSceneImage;

// What a drag in progress adds on top of the scene.
struct CanvasOverlay {
  // The design area's proposed rectangle (canvas coordinates), when it is being resized.
  bool designFrameShown = false;
  Rect designFrame{};
  // The rubber band (canvas coordinates, fractions kept), when one is being drawn.
  bool bandShown = false;
  double bandLeft = 0, bandTop = 0, bandRight = 0, bandBottom = 0;
  // Proposed rectangles of dragged images (canvas coordinates).
  struct ImageFrame {
    const CSceneImage* image;
    Rect rect;
  };
  std::vector<ImageFrame> imageFrames;
  bool motionPath = true;
};

class CCanvasPainter {
 public:
  // Everything outside the design area.
  static QColor SurroundColor() { return QColor(200, 200, 200); }
  // 0x00BBGGRR as stored in the model.
  static QColor FromColorRef(unsigned value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  }

  CCanvasPainter(QPainter& painter, const CCanvasTransform& transform, CPictureCache& cache)
      : p_(painter), t_(transform), cache_(cache) {}

  // The whole surface; doc may be closed (then only the empty design area is drawn).
  void Paint(const CPelioSceneDoc* doc, const Rect& design, const CanvasOverlay& overlay);
  // One image as the canvas shows it at its container's time (nothing when it is deleted
  // or hidden).
  void DrawImage(const CSceneImage& image);

 private:
  void DrawImages(const CSceneContainer& container);
  void DrawSelection(const CSceneContainer& container, const CanvasOverlay& overlay);
  void DrawHandles(const Rect& widgetRect, const QColor& colour);
  void DrawFrame(const Rect& widgetRect);
  void SetSmooth(bool smooth);
  // Fills the painter's whole surface outside r.
  void FillAround(const Rect& r, const QColor& colour);
  void DrawSampleLines(const CPelioSceneDoc& doc, const Rect& design);
  void DrawMotionPath(const CSceneImage& image);

  QPainter& p_;
  const CCanvasTransform& t_;
  CPictureCache& cache_;
};

}  // namespace pelio
