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

  // Our own keys of section Main.
  static constexpr const char* kLanguageKey = "Language";
  static constexpr const char* kClientInstallDirKey = "ClientInstallDir";
  static constexpr const char* kAutosaveSecondsKey = "AutosaveSeconds";
  static constexpr int kDefaultAutosaveSeconds = 60;
  static constexpr int kMaxAutosaveSeconds = 24 * 60 * 60;

  // $PELIO_SETTINGS when set; else PelioScene.ini beside the program when a file of that
  // name is already there (a portable install is made by putting one there); else in the
  // per-user configuration folder.
  static std::string LocateSettingsFile();
  // The same rules over the given places; empty texts stand for places that are unknown.
  static std::string LocateSettingsFile(std::string_view named, std::string_view programFolder,
                                        std::string_view userFolder);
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

  // The setting Language of the file LocateSettingsFile finds, read without keeping the
  // file: for programs that never write the settings (the CLI).
  static std::string PeekLanguage();
  // "zh_CN", "en" or empty (the locale decides); env/Language.h reads it.
  std::string GetLanguage() const;
  void SetLanguage(std::string_view language);

  // Seconds between recovery copies of a project with unsaved changes; 0 turns them off.
  int GetAutosaveSeconds() const;
  void SetAutosaveSeconds(int seconds);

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
