#pragma once
// Undo entry of the design area size: the other width and height, exchanged with the
// document's on undo and redo. The views lay the images out again for a new size (the
// canvas moves and stretches them by their anchors), which a second resize does not undo
// exactly; so the entry also keeps the images' geometry of the other side and puts it
// back once the views are done.
#include <vector>

#include "document/UndoCommand.h"

namespace pelio {

class CKeyFrame;
class CSceneImage;

class CDesignSizeCommand : public CUndoCommand {
 public:
  // Taken just before the size changes: width and height are the size before it.
  CDesignSizeCommand(CPelioSceneDoc* document, int width, int height);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

 private:
  // Size and keyframe positions of one image. Keyframes are never freed while a project
  // is open, so they are kept by address: one added or deleted since still matches.
  struct FramePosition {
    CKeyFrame* frame;
    int left;
    int top;
  };
  struct ImageGeometry {
    CSceneImage* image;
    int width;
    int height;
    std::vector<FramePosition> frames;
  };

  void Exchange() override;
  std::vector<ImageGeometry> Capture() const;
  static void Restore(const std::vector<ImageGeometry>& geometry);

  int width_;
  int height_;
  std::vector<ImageGeometry> geometry_;
};

}  // namespace pelio
