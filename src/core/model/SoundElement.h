#pragma once
// A sound of the elements library; only its file's existence matters to the editor.
#include "model/Element.h"

namespace pelio {

class CSoundElement : public CElement {
 public:
  CSoundElement(CPelioSceneDoc* document, CElementsLibrary* library);
};

}  // namespace pelio
