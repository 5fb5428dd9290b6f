#include "env/AppSettings.h"

#include <algorithm>
#include <limits>

#include "env/Paths.h"
#include "env/SystemEnv.h"

namespace pelio {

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
  return LocateSettingsFile(GetEnvText("PELIO_SETTINGS"), GetProgramFolder(), GetUserSettingsFolder());
}

std::string CAppSettings::LocateSettingsFile(std::string_view named, std::string_view programFolder,
                                             std::string_view userFolder) {
  if (!named.empty()) return std::string(named);
  // Only a file that is there already makes the install portable: a program folder that
  // happens to be writable (a root's /usr/bin) is no place for one user's settings.
  if (!programFolder.empty()) {
    std::string beside = JoinPath(programFolder, kFileName);
    if (PathExists(beside) && !DirectoryExists(beside)) return beside;
  }
  // With no per-user folder either, the current folder is the last resort.
  return userFolder.empty() ? std::string(kFileName) : JoinPath(userFolder, kFileName);
}

int CAppSettings::GetAutosaveSeconds() const {
  int v;
  ini_.GetInt(kAutosaveSecondsKey, v, kDefaultAutosaveSeconds);
  // A negative or absurd value is no reason to lose work: the default stands for it.
  return v < 0 || v > kMaxAutosaveSeconds ? kDefaultAutosaveSeconds : v;
}

void CAppSettings::SetAutosaveSeconds(int seconds) {
  ini_.SetInt(kAutosaveSecondsKey, std::clamp(seconds, 0, kMaxAutosaveSeconds));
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

std::string CAppSettings::PeekLanguage() {
  CIniFile ini;
  ini.LoadSection(LocateSettingsFile(), kSection);
  std::string v;
  ini.GetString(kLanguageKey, v, "");
  return v;
}

std::string CAppSettings::GetLanguage() const {
  return GetString(kLanguageKey);
}

void CAppSettings::SetLanguage(std::string_view language) {
  SetString(kLanguageKey, language);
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
