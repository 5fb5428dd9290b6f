#pragma once
// Program text is UTF-8; the files the client and older editors read are in the system
// code page, for which we write GB18030 (byte-for-byte GBK for every GBK character, and
// able to carry any other). Both directions refuse input that does not convert.
#include <optional>
#include <string>
#include <string_view>

namespace pelio {

std::optional<std::string> Utf8ToGb18030(std::string_view utf8);
std::optional<std::string> Gb18030ToUtf8(std::string_view gb);

}  // namespace pelio
