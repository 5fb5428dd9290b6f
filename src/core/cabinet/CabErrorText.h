#pragma once
// The message for each way making a cabinet can fail, with "%s" where the path goes.
#include <string>
#include <string_view>

#include "cabinet/CabWriter.h"

namespace pelio {

std::string_view CabErrorText(ECabError error);

// The message for the writer's last error about where, followed by the system's reason
// when it gave one.
std::string CabFailureText(const CCabWriter& writer, const std::string& where);

}  // namespace pelio
