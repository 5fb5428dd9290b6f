#include "env/AppSettings.h"

#include <algorithm>
#include <limits>

#include "env/Paths.h"
#include "env/SystemEnv.h"

#ifdef _WIN32
#include "env/WindowsApi.h"
#else
#include <unistd.h>
#endif

namespace pelio {

namespace {

bool FolderIsWritable(const std::string& folder) {
  if (!DirectoryExists(folder)) return false;
#ifdef _WIN32
  // Access rights of a folder are not reflected by its attributes; try a file in it.
  std::wstring probe = PathFromUtf8(JoinPath(folder, ".pelio-write-test")).wstring();
  HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
#else
  return access(folder.c_str(), W_OK | X_OK) == 0;
#endif
}

}  // namespace

CAppSettings::CAppSettings() : CAppSettings(LocateSettingsFile()) {}

CAppSettings::CAppSettings(std::string path) : path_(std::move(path)) {
  ini_.LoadSection(path_, kSection);
}

CAppSettings::~CAppSettings() {
  Save();
}

std::string CAppSettings::GetUserSettingsFolder() {
#ifdef _WIN32
  std::string base = GetEnvText("APPDATA");
#else
  std::string base = GetEnvText("XDG_CONFIG_HOME");
  // Relative values are to be ignored.
  if (base.empty() || base.front() != '/') {
    std::string home = GetHomeFolder();
    base = home.empty() ? std::string() : JoinPath(home, ".config");
  }
#endif
  return base.empty() ? std::string() : JoinPath(base, "PelioScene");
}

std::string CAppSettings::LocateSettingsFile() {
  std::string named = GetEnvText("PELIO_SETTINGS");
  if (!named.empty()) return named;
  const std::string& program = GetProgramFolder();
  if (!program.empty() && FolderIsWritable(program)) return JoinPath(program, kFileName);
  std::string user = GetUserSettingsFolder();
  // With no per-user folder either, the current folder is the last resort.
  return user.empty() ? std::string(kFileName) : JoinPath(user, kFileName);
}

int CAppSettings::GetState() const {
  int v;
  ini_.GetInt("State", v, 3);
  return v;
}

void CAppSettings::SetState(int state) {
  ini_.SetInt("State", state);
}

Rect CAppSettings::GetFrameRect() const {
  long l, r, t, b;
  ini_.GetLong("Left", l, 100);
  ini_.GetLong("Right", r, 900);
  ini_.GetLong("Top", t, 100);
  ini_.GetLong("Bottom", b, 700);
  // long is wider than int on some platforms; a rectangle holds ints.
  auto narrow = [](long v) {
    return static_cast<int>(
        std::clamp<long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  return {narrow(l), narrow(t), narrow(r), narrow(b)};
}

void CAppSettings::SetFrameRect(const Rect& r) {
  ini_.SetLong("Left", r.left);
  ini_.SetLong("Right", r.right);
  ini_.SetLong("Top", r.top);
  ini_.SetLong("Bottom", r.bottom);
}

bool CAppSettings::GetShowStartup() const {
  bool v;
  ini_.GetBool("ShowStartup", v, true);
  return v;
}

void CAppSettings::SetShowStartup(bool show) {
  ini_.SetBool("ShowStartup", show);
}

std::string CAppSettings::GetDefaultDir() const {
  return GetString("DefaultDir");
}

std::string CAppSettings::GetString(std::string_view key, std::string_view def) const {
  std::string v;
  ini_.GetString(key, v, def);
  return v;
}

void CAppSettings::SetString(std::string_view key, std::string_view value) {
  ini_.SetString(key, value);
}

bool CAppSettings::Save() const {
  return ini_.SaveSection(path_, kSection);
}

}  // namespace pelio
