#pragma once
// The message for each way making a cabinet can fail, with "%s" where the path goes.
#include <string_view>

#include "cabinet/CabWriter.h"

namespace pelio {

std::string_view CabErrorText(ECabError error);

}  // namespace pelio
