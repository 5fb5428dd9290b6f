/*
 * Reads environment variables and finds the home folder, for which GetHomeFolder asks GetEnvText
 * first. Outside Windows an empty HOME counts as unset, and the account database is asked instead.
 */
#include "env/SystemEnv.h"

#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <wchar.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace pelio {

std::string GetEnvText(const char* name) {
#ifdef _WIN32
  // The narrow environment is in the ANSI code page; read the wide one and convert.
  std::wstring wname(name, name + std::char_traits<char>::length(name));
  const wchar_t* v = _wgetenv(wname.c_str());
  if (!v) return {};
  std::u8string u8 = std::filesystem::path(v).u8string();
  return std::string(u8.begin(), u8.end());
#else
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
#endif
}

std::string GetHomeFolder() {
#ifdef _WIN32
  return GetEnvText("USERPROFILE");
#else
  std::string home = GetEnvText("HOME");
  if (!home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no limit to report, hence the fallback size.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  // A user without an entry also yields 0, but with result null. pw_dir points into buf, so the
  // returned string copies it before buf is freed.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
    return result->pw_dir;
  return {};
#endif
}

}  // namespace pelio
