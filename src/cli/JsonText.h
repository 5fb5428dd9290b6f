#pragma once
// JSON text for the commands that print --json.
#include <string>
#include <string_view>

namespace pelio::cli {

// s as a JSON string, quotes included; bytes of 0x80 and up pass as they are (UTF-8).
std::string JsonQuote(std::string_view s);

}  // namespace pelio::cli
