#pragma once
// What a view implements to hear from the document.
#include "env/Geometry.h"
#include "model/ViewHint.h"

namespace pelio {

class CSceneObject;

class IDocView {
 public:
  virtual ~IDocView() = default;
  // sender is the view that asked for the broadcast, or none; object may be none.
  virtual void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) = 0;
  // The two tracking hints (ImageTracking, DesignAreaTracking) carry a tentative rectangle in design-area
  // coordinates instead of an object.
  virtual void OnTrack(IDocView* sender, Hint hint, const Rect& rect) {
    (void)sender;
    (void)hint;
    (void)rect;
  }
};

}  // namespace pelio
