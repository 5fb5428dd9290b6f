#pragma once
#include <string>

namespace pelio {

// A new random GUID (version 4) as 32 upper-case hexadecimal digits, without hyphens or
// braces. False, with out emptied, when the system cannot supply random bytes.
bool MakeGuidText(std::string& out);

}  // namespace pelio
