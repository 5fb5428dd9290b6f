#pragma once
// The pictures a reader is about to load one after the other (a project's library, a list
// of files to import), decoded ahead of it as CGdipImage::Load decodes them (CReadAhead; an
// empty path is a file the reader loads otherwise). A picture that fails to load is taken as
// none: the reader then loads it its own way, which gives the failure its usual message.
#include <memory>
#include <string>
#include <vector>

#include "imaging/ReadAhead.h"

namespace pelio {

class CGdipImage;

class CPictureReadAhead : public CReadAhead<std::shared_ptr<CGdipImage>> {
 public:
  explicit CPictureReadAhead(std::vector<std::string> paths, int threads = kReadAheadAutomatic);
};

}  // namespace pelio
