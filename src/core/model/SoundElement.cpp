/*
 * Constructs a library sound by handing CElement the SoundElement type code.
 */
#include "model/SoundElement.h"

namespace pelio {

CSoundElement::CSoundElement(ISceneHost* host, CElementsLibrary* library)
    : CElement(host, library, ObjectType::SoundElement) {}

}  // namespace pelio
