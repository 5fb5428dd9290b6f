#pragma once
// Whether two paths name the same file as the platform sees it: letter case is ignored
// where the file system ignores it (Windows), and counts elsewhere (on Linux A.gif and
// a.gif are two files).
#include <string_view>

#include "env/Paths.h"
#include "env/StringUtil.h"

namespace pelio {

inline constexpr bool kPathsIgnoreCase = kPathSeparator == '\\';

inline bool SamePath(std::string_view a, std::string_view b) {
  return kPathsIgnoreCase ? EqualsNoCase(a, b) : a == b;
}

}  // namespace pelio
