/*
 * Decides with a single predicate which images reach the client and lists the live ones that do
 * not by the same predicate, so the two answers cannot drift apart.
 */
#include "generation/RuntimeImages.h"

#include "document/PelioSceneDoc.h"
#include "imaging/ImageFormat.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"

namespace pelio {

namespace {

void AddLeftOut(const CSceneContainer& container, std::vector<const CSceneImage*>& out) {
  for (int i = 0; i < container.RawImageCount(); ++i) {
    const CSceneImage* image = container.RawImageAt(i);
    // A deleted image also fails IsRuntimeImage, so without the first test it would be reported as
    // left out.
    if (!image->IsDeleted() && !IsRuntimeImage(*image)) out.push_back(image);
  }
}

}  // namespace

bool IsRuntimeImage(const CSceneImage& image) {
  const CImageElement* element = image.GetElement();
  // The element is tested before its file name is read, so an image without one is simply not a
  // runtime image.
  return !image.IsDeleted() && element && IsClientPictureFormat(FormatFromPath(element->GetFileName()));
}

std::vector<const CSceneImage*> ImagesLeftOut(const CPelioSceneDoc& doc) {
  std::vector<const CSceneImage*> out;
  if (const CBackground* bg = doc.GetBackground()) AddLeftOut(*bg, out);
  if (const CActionList* list = doc.GetActionList()) {
    for (int a = 0; a < list->RawActionCount(); ++a) {
      const CAction* action = list->RawActionAt(a);
      if (!action->IsDeleted()) AddLeftOut(*action, out);
    }
  }
  return out;
}

}  // namespace pelio
