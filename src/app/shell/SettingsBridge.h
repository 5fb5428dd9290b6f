#pragma once
// The settings the shell reads and writes (section Main of PelioScene.ini) and the path of
// that file, which also holds the bar layout. Kept behind this class so the shell does not
// care how the settings object of the core stores them.
#include <QRect>
#include <string>

#include "env/IniFile.h"

namespace pelio {

class CSettingsBridge {
 public:
  // Reads section Main of the settings file (PELIO_SETTINGS when set).
  CSettingsBridge();
  // Writes section Main back.
  ~CSettingsBridge();
  CSettingsBridge(const CSettingsBridge&) = delete;
  CSettingsBridge& operator=(const CSettingsBridge&) = delete;

  // Where PelioScene.ini lives: PELIO_SETTINGS, else beside the program when that folder
  // is writable, else the per-user configuration folder.
  static std::string ResolvePath();

  const std::string& GetPath() const { return path_; }

  int GetState() const;
  void SetState(int state);
  // Left, Top, Right, Bottom as a rectangle whose right and bottom are exclusive.
  QRect GetFrameRect() const;
  void SetFrameRect(const QRect& r);
  bool GetShowStartup() const;
  void SetShowStartup(bool show);
  std::string GetDefaultDir() const;

  bool Save();

 private:
  std::string path_;
  CIniFile main_;
};

}  // namespace pelio
