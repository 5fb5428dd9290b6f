#pragma once
// A sound of the elements library; only its file's existence matters to the editor.
#include "model/Element.h"

namespace pelio {

class CSoundElement : public CElement {
 public:
  CSoundElement(ISceneHost* host, CElementsLibrary* library);

  // Sounds are not opened here: the file only has to exist.
  bool LoadFile(const std::string& path) override;
};

}  // namespace pelio
