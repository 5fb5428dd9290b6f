#pragma once
// The program's settings: section Main of PelioScene.ini, loaded once at start-up and
// written back at exit (or whenever Save is called).
#include <string>
#include <string_view>

#include "env/Geometry.h"
#include "env/IniFile.h"

namespace pelio {

class CAppSettings {
 public:
  static constexpr const char* kFileName = "PelioScene.ini";
  static constexpr const char* kSection = "Main";

  // Loads the settings file found by LocateSettingsFile.
  CAppSettings();
  // Loads the given file instead.
  explicit CAppSettings(std::string path);
  // Writes section Main back.
  ~CAppSettings();
  CAppSettings(const CAppSettings&) = delete;
  CAppSettings& operator=(const CAppSettings&) = delete;

  // $PELIO_SETTINGS when set; else PelioScene.ini beside the program when that folder is
  // writable (a portable install); else in the per-user configuration folder.
  static std::string LocateSettingsFile();
  // $XDG_CONFIG_HOME/PelioScene (~/.config/PelioScene without it); %APPDATA%\PelioScene.
  static std::string GetUserSettingsFolder();

  // Main window show state (3 = maximised).
  int GetState() const;
  void SetState(int state);
  // Main window normal position.
  Rect GetFrameRect() const;
  void SetFrameRect(const Rect& r);
  bool GetShowStartup() const;
  void SetShowStartup(bool show);
  // Initial folder of the open dialog; only read by the program.
  std::string GetDefaultDir() const;

  // Any other key of section Main (ClientInstallDir, web addresses ...).
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  void SetString(std::string_view key, std::string_view value);

  const std::string& GetPath() const { return path_; }
  const CIniFile& Section() const { return ini_; }

  bool Save() const;

 private:
  std::string path_;
  CIniFile ini_;
};

}  // namespace pelio
