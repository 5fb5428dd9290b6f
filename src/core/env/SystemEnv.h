#pragma once
// Environment variables and the user's home folder, as UTF-8 text.
#include <string>

namespace pelio {

// The variable's value, or empty text when it is unset.
std::string GetEnvText(const char* name);

// $HOME (or the account's home folder when HOME is unset) on Linux, %USERPROFILE% on
// Windows; empty when none is known.
std::string GetHomeFolder();

}  // namespace pelio
