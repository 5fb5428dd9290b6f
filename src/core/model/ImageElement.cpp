#include "model/ImageElement.h"

namespace pelio {

CImageElement::CImageElement(CPelioSceneDoc* document, CElementsLibrary* library)
    : CElement(document, library, ObjectType::ImageElement) {}

}  // namespace pelio
