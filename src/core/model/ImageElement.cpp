/*
 * Builds picture elements, fixing their type code as ImageElement.
 */
#include "model/ImageElement.h"

namespace pelio {

CImageElement::CImageElement(ISceneHost* host, CElementsLibrary* library)
    : CElement(host, library, ObjectType::ImageElement) {}

}  // namespace pelio
