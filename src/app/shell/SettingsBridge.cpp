/*
 * Finds the settings file once, at construction, and keeps its Main section in memory. Getters and
 * setters work on that copy only; the file is written by Save, which the destructor also calls.
 * Each getter supplies its own default for a missing key.
 */
#include "shell/SettingsBridge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "env/Paths.h"
#include "env/SystemEnv.h"

namespace pelio {

namespace {

constexpr const char* kFileName = "PelioScene.ini";
constexpr const char* kSection = "Main";

// Tests by really creating a file, since permission flags alone may not tell. Append mode leaves
// the content of an existing file alone.
bool FolderWritable(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  auto probe = PathFromUtf8(JoinPath(folder, ".pelio-write-probe"));
  {
    // The inner block closes the stream before the removal, because Windows does not delete a file
    // that is held open this way.
    std::ofstream f(probe, std::ios::app | std::ios::binary);
    if (!f) return false;
  }
  std::filesystem::remove(probe, ec);
  return true;
}

}  // namespace

std::string CSettingsBridge::ResolvePath() {
  std::string env = GetEnvText("PELIO_SETTINGS");
  if (!env.empty()) return env;
  const std::string& programFolder = GetProgramFolder();
  // An existing file beside the program is used even if the folder is read-only; the write probe
  // runs only when there is none.
  if (PathExists(JoinPath(programFolder, kFileName)) || FolderWritable(programFolder))
    return JoinPath(programFolder, kFileName);
#ifdef _WIN32
  std::string base = GetEnvText("APPDATA");
#else
  std::string base = GetEnvText("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME the usual ".config" in the home folder is used.
  if (base.empty() && !GetHomeFolder().empty()) base = JoinPath(GetHomeFolder(), ".config");
#endif
  return JoinPath(JoinPath(base, "PelioScene"), kFileName);
}

CSettingsBridge::CSettingsBridge() : path_(ResolvePath()) {
  main_.LoadSection(path_, kSection);
}

CSettingsBridge::~CSettingsBridge() {
  Save();
}

bool CSettingsBridge::Save() {
  return main_.SaveSection(path_, kSection);
}

int CSettingsBridge::GetState() const {
  int v = 3;
  main_.GetInt("State", v, 3);
  return v;
}

void CSettingsBridge::SetState(int state) {
  main_.SetInt("State", state);
}

QRect CSettingsBridge::GetFrameRect() const {
  long l = 100, r = 900, t = 100, b = 700;
  main_.GetLong("Left", l, 100);
  main_.GetLong("Right", r, 900);
  main_.GetLong("Top", t, 100);
  main_.GetLong("Bottom", b, 700);
  // Keep hand-edited values within what a window can be.
  auto fit = [](long v) { return static_cast<int>(std::clamp(v, -32768L, 32767L)); };
  // Right and bottom are exclusive, so the defaults give a width of 900 - 100 = 800 and a height
  // of 700 - 100 = 600.
  return QRect(QPoint(fit(l), fit(t)), QSize(fit(r - l), fit(b - t)));
}

void CSettingsBridge::SetFrameRect(const QRect& r) {
  main_.SetLong("Left", r.left());
  main_.SetLong("Top", r.top());
  // QRect::right() is left + width - 1, so the sum is used instead: left 100 and width 800 store
  // 900, which GetFrameRect turns back into 800.
  main_.SetLong("Right", r.left() + r.width());
  main_.SetLong("Bottom", r.top() + r.height());
}

bool CSettingsBridge::GetShowStartup() const {
  bool v = true;
  main_.GetBool("ShowStartup", v, true);
  return v;
}

void CSettingsBridge::SetShowStartup(bool show) {
  main_.SetBool("ShowStartup", show);
}

std::string CSettingsBridge::GetDefaultDir() const {
  std::string v;
  main_.GetString("DefaultDir", v, "");
  return v;
}

}  // namespace pelio
