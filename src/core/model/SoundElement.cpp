#include "model/SoundElement.h"

namespace pelio {

CSoundElement::CSoundElement(CPelioSceneDoc* document, CElementsLibrary* library)
    : CElement(document, library, ObjectType::SoundElement) {}

}  // namespace pelio
