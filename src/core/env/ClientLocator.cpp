/*
 * Finds the folder the client is installed in and the scene folder below it. The ClientInstallDir
 * setting is asked first, then PELIO_CLIENT_DIR, then the registry: the real one on Windows,
 * elsewhere the text file system.reg of a Wine prefix, whose Windows path is mapped into the
 * prefix. The overloads without a parameter use the settings registered by
 * SetClientLocatorSettings. An empty result means no folder is known; whether a folder exists is
 * not checked here.
 */
#include "env/ClientLocator.h"

#include <atomic>
#include <filesystem>

#include "env/AppSettings.h"
#include "env/FileOps.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/SystemEnv.h"
#include "env/TextEncoding.h"

#ifdef _WIN32
#include "env/WindowsApi.h"
#endif

namespace pelio {

namespace {

// Not owned: the registered settings must outlive their use here or be replaced by null first. The
// atomic covers the pointer, not the object behind it.
std::atomic<const CAppSettings*> g_settings{nullptr};

constexpr const char* kInstallValue = "Install";

std::string WithoutTrailingSeparator(std::string dir) {
  // A lone separator is the root and stays.
  if (dir.size() > 1 && IsPathSeparator(dir.back())) dir.pop_back();
  return dir;
}

#ifdef _WIN32

std::string ReadRegistryInstallDir() {
  // The client is a 32-bit program, so its key lives in the 32-bit view; an install
  // that wrote to the native view is found as well.
  for (REGSAM view : {REGSAM(KEY_WOW64_32KEY), REGSAM(0)}) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halcott\\Pelio", 0, KEY_QUERY_VALUE | view, &key) !=
        ERROR_SUCCESS)
      continue;
    DWORD type = 0, size = 0;
    std::wstring value;
    LONG rc = RegQueryValueExW(key, L"Install", nullptr, &type, nullptr, &size);
    if (rc == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
      // One unit more than the whole characters covers an odd byte count: 11 bytes give 6 units,
      // room for 12 bytes.
      value.resize(size / sizeof(wchar_t) + 1);
      DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
      rc = RegQueryValueExW(key, L"Install", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &got);
      // got counts bytes. A failed read leaves the value empty, so the loop goes on to the next
      // view, if there is one.
      value.resize(rc == ERROR_SUCCESS ? got / sizeof(wchar_t) : 0);
      while (!value.empty() && value.back() == L'\0') value.pop_back();
    }
    RegCloseKey(key);
    if (!value.empty()) return PathToUtf8(std::filesystem::path(value));
  }
  return {};
}

#else

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads an escaped name or string of a Wine registry file from s[pos] up to the closing
// terminator; pos ends after it. Escaped characters are UTF-16 units (\x + up to four
// hex digits, or up to three octal digits); other bytes are UTF-8 already. False when
// the terminator is missing.
bool ReadEscaped(std::string_view s, size_t& pos, char terminator, std::string& out) {
  out.clear();
  // A high surrogate waits here for its low half: \xd83d\xde00 becomes 0x10000 + (0x3D << 10) +
  // 0x200 = 0x1F600. A low half with none waiting becomes U+FFFD.
  char16_t high = 0;
  auto unit = [&](char32_t u) {
    if (u >= 0xD800 && u < 0xDC00) {
      high = static_cast<char16_t>(u);
      return;
    }
    if (u >= 0xDC00 && u < 0xE000 && high)
      u = 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00);
    else if (u >= 0xD800 && u < 0xE000)
      u = 0xFFFD;
    high = 0;
    AppendUtf8(out, u);
  };
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == terminator) return true;
    if (c != '\\' || pos >= s.size()) {
      high = 0;
      out += c;
      continue;
    }
    char e = s[pos++];
    // Pairs of escape letter and character: n sits at index 8 and its newline at 9, so only an
    // even index is a match. The literal is split because \x1b would otherwise take the following
    // f as a further hex digit.
    static const std::string_view kSimple =
        "a\ab\be\x1b"
        "f\fn\nr\rt\tv\v";
    size_t k = kSimple.find(e);
    if (k != std::string_view::npos && k % 2 == 0) {
      unit(static_cast<unsigned char>(kSimple[k + 1]));
    } else if (e == 'x') {
      char32_t u = 0;
      for (int n = 0; n < 4 && pos < s.size() && HexDigit(s[pos]) >= 0; ++n) u = u * 16 + HexDigit(s[pos++]);
      unit(u);
    } else if (e >= '0' && e <= '7') {
      char32_t u = static_cast<char32_t>(e - '0');
      // The first digit is already in u, so at most two more follow: \101 gives 65.
      for (int n = 1; n < 3 && pos < s.size() && s[pos] >= '0' && s[pos] <= '7'; ++n)
        u = u * 8 + (s[pos++] - '0');
      unit(u);
    } else {
      unit(static_cast<unsigned char>(e));
    }
  }
  return false;
}

// The "Install" value of the client's key, in the native or the 32-bit view of a 64-bit
// prefix; the native one wins.
std::string FindInstallValue(std::string_view reg) {
  static const char* const kKeys[] = {"Software\\Halcott\\Pelio", "Software\\Wow6432Node\\Halcott\\Pelio"};
  std::string found[2];
  int current = -1;
  size_t pos = 0;
  while (pos < reg.size()) {
    size_t end = reg.find('\n', pos);
    if (end == std::string_view::npos) end = reg.size();
    std::string_view line = reg.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::string text;
    size_t at = 1;
    if (line.starts_with("[")) {
      // Reset before the name is read, so that values under a key that is not wanted are passed
      // over.
      current = -1;
      if (ReadEscaped(line, at, ']', text))
        for (int i = 0; i < 2; ++i)
          if (EqualsNoCase(text, kKeys[i])) current = i;
    } else if (current >= 0 && line.starts_with("\"") && ReadEscaped(line, at, '"', text) &&
               EqualsNoCase(text, kInstallValue)) {
      std::string_view rest = line.substr(at);
      if (!rest.starts_with("=")) continue;
      rest.remove_prefix(1);
      // Plain strings are quoted; expandable ones carry a type prefix such as str(2):.
      if (rest.starts_with("str(")) {
        size_t colon = rest.find("):");
        if (colon == std::string_view::npos) continue;
        rest.remove_prefix(colon + 2);
      }
      size_t q = 1;
      std::string value;
      if (rest.starts_with("\"") && ReadEscaped(rest, q, '"', value)) found[current] = value;
    }
  }
  return found[0].empty() ? found[1] : found[0];
}

#endif

}  // namespace

#ifndef _WIN32

std::string GetWinePrefix() {
  std::string prefix = GetEnvText("WINEPREFIX");
  if (!prefix.empty()) return prefix;
  std::string home = GetHomeFolder();
  return home.empty() ? std::string() : JoinPath(home, ".wine");
}

std::string ReadWineClientInstallDir(const std::string& prefix) {
  if (prefix.empty()) return {};
  std::string reg;
  if (ReadWholeFile(JoinPath(prefix, "system.reg"), reg) != ReadResult::Ok) return {};
  std::string win = FindInstallValue(reg);
  if (win.size() > 1 && win.back() == '\\') win.pop_back();
  if (win.starts_with("\\\\?\\")) win.erase(0, 4);
  // Only drive paths map into the prefix.
  bool drive = win.size() >= 2 && win[1] == ':' &&
               ((win[0] >= 'A' && win[0] <= 'Z') || (win[0] >= 'a' && win[0] <= 'z'));
  // C: alone and C:\x pass; C:x, which is relative to the drive's current folder, does not.
  if (!drive || (win.size() > 2 && win[2] != '\\' && win[2] != '/')) return {};
  std::string out = JoinPath(prefix, "dosdevices/");
  // Wine names its drive links in lower case, which matters on a case-sensitive file system.
  out += ToLowerAscii(win[0]);
  out += ':';
  for (size_t i = 2; i < win.size(); ++i) out += win[i] == '\\' ? '/' : win[i];
  return out;
}

#endif

void SetClientLocatorSettings(const CAppSettings* settings) {
  g_settings.store(settings);
}

std::string GetClientInstallDir(const CAppSettings* settings) {
  std::string dir;
  if (settings) dir = settings->GetString(CAppSettings::kClientInstallDirKey);
  if (dir.empty()) dir = GetEnvText("PELIO_CLIENT_DIR");
  // A folder named in the settings or the environment ends the search, even if the registry holds
  // another.
  if (!dir.empty()) return WithoutTrailingSeparator(dir);
#ifdef _WIN32
  return WithoutTrailingSeparator(ReadRegistryInstallDir());
#else
  return ReadWineClientInstallDir(GetWinePrefix());
#endif
}

std::string GetClientInstallDir() {
  return GetClientInstallDir(g_settings.load());
}

std::string GetClientSceneRoot(const CAppSettings* settings) {
  std::string dir = GetClientInstallDir(settings);
  // An unknown install folder gives an empty text, not a path made of the last two names alone.
  return dir.empty() ? std::string() : JoinPath(JoinPath(dir, "ZIZiduv"), "Scene");
}

std::string GetClientSceneRoot() {
  return GetClientSceneRoot(g_settings.load());
}

}  // namespace pelio
