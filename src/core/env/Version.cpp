/*
 * Turns PELIO_VERSION_TEXT into a std::string, built anew on each call.
 */
#include "env/Version.h"

namespace pelio {

std::string GetVersionText() { return PELIO_VERSION_TEXT; }

}  // namespace pelio
