#pragma once
// Small text helpers shared by every area. Letter case is folded for ASCII letters only,
// as the system code page did; bytes of multibyte characters are left alone.
#include <cstdarg>
#include <string>
#include <string_view>

namespace pelio {

char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool EndsWithNoCase(std::string_view s, std::string_view suffix);

// Blanks (space and tab) removed at both ends.
std::string TrimBlanks(std::string_view s);

// Whether s holds a control character (U+0000 to U+001F, U+007F): such a name would cut a
// path short, break the XML it is written into or split an INI line.
bool HasControlCharacter(std::string_view s);

// "true" or "false", as booleans are written in XML files.
const char* BoolText(bool flag);

// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string FormatV(const char* fmt, va_list args);

// Replaces the first "%s" of a message text with arg (texts of the string table carry %s
// where a name or a path goes); further %s are filled from the following args.
std::string FillIn(std::string_view text, std::string_view arg);
std::string FillIn(std::string_view text, std::string_view arg1, std::string_view arg2);

}  // namespace pelio
