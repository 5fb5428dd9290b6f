/*
 * Exchanges the design size and the images' geometry with the values held in the entry, so that
 * one exchange undoes and the next redoes. Capture reads the geometry of the background's and the
 * actions' images out of the model, and Restore writes such a record back.
 */
#include "document/DesignSizeCommand.h"

#include "document/PelioSceneDoc.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "model/ViewHint.h"

namespace pelio {

// The base class sets document_ before geometry_ is initialized, which Capture relies on.
CDesignSizeCommand::CDesignSizeCommand(CPelioSceneDoc* document, int width, int height)
    : CUndoCommand(document, UndoKind::None, nullptr), width_(width), height_(height), geometry_(Capture()) {}

std::vector<CDesignSizeCommand::ImageGeometry> CDesignSizeCommand::Capture() const {
  std::vector<ImageGeometry> out;
  std::vector<const CSceneContainer*> containers;
  if (document_->GetBackground()) containers.push_back(document_->GetBackground());
  if (const CActionList* actions = document_->GetActionList())
    for (int i = 0; i < actions->RawActionCount(); ++i) containers.push_back(actions->RawActionAt(i));
  for (const CSceneContainer* c : containers) {
    for (int i = 0; i < c->RawImageCount(); ++i) {
      CSceneImage* image = c->RawImageAt(i);
      ImageGeometry g{image, image->GetWidth(), image->GetHeight(), {}};
      for (int k = 0; k < image->RawKeyFrameCount(); ++k) {
        CKeyFrame* frame = image->RawKeyFrameAt(k);
        g.frames.push_back({frame, frame->GetLeft(), frame->GetTop()});
      }
      out.push_back(std::move(g));
    }
  }
  return out;
}

void CDesignSizeCommand::Restore(const std::vector<ImageGeometry>& geometry) {
  for (const ImageGeometry& g : geometry) {
    g.image->AssignSize(g.width, g.height);
    for (const FramePosition& p : g.frames) {
      p.frame->SetLeft(p.left);
      p.frame->SetTop(p.top);
    }
    // The keyframes have just been moved, so the image's state is refreshed for the time it is
    // showing.
    g.image->RefreshState(g.image->ShownTime());
  }
}

void CDesignSizeCommand::Exchange() {
  // Must come before NotifyViews: the views lay the images out again, and a later capture would
  // record that layout instead of the one to return to.
  std::vector<ImageGeometry> here = Capture();
  int width = document_->GetDesignWidth();
  int height = document_->GetDesignHeight();
  document_->AssignDesignSize(width_, height_);
  // If the entry held 800 by 600 and the document 1024 by 768, they have now traded values.
  width_ = width;
  height_ = height;
  document_->NotifyViews(Hint::DesignSizeChanged, nullptr);
  Restore(geometry_);
  geometry_ = std::move(here);
}

}  // namespace pelio
