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

// Appends the UTF-8 form of the code point c.
void AppendUtf8(std::string& out, char32_t c);

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The text of a file in the system code page, or of one that another editor saved as
// UTF-8 with a byte-order mark or as UTF-16 (with a byte-order mark, or starting with
// "<"): nothing when its bytes are none of these.
std::optional<std::string> DecodeFileText(std::string_view bytes);
// The same, taking the bytes over: a file in ASCII alone is its own text, kept without a copy.
std::optional<std::string> DecodeOwnedFileText(std::string&& bytes);

}  // namespace pelio
