#pragma once
// The saved arrangement of all bars: the records and the screen size their positions
// refer to, read from and written to the layout sections of the settings file.
#include <QSize>
#include <set>
#include <string>
#include <vector>

#include "shell/IniBarInfo.h"

namespace pelio {

class CIniDockState {
 public:
  std::vector<CIniBarInfo> bars;
  QSize screen;

  // Section Summary, then Bar0 .. Bar<Bars-1>. A file without a layout gives no records.
  bool LoadFromIni(const std::string& file);
  // Writes the records numbered without gaps (dull dock bars are left out), then Summary.
  bool SaveToIni(const std::string& file) const;

  // True when every id the records name exists among existingIds; a floating record's own
  // id is the floating frame's and is not looked up.
  bool IsValidFor(const std::set<int>& existingIds) const;

  const CIniBarInfo* Find(int barId) const;
};

}  // namespace pelio
