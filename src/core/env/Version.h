#pragma once
#include <string>

namespace pelio {

// The program's version, as set by the build ("0.1.0").
std::string GetVersionText();

}  // namespace pelio
