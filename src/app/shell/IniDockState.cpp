#include "shell/IniDockState.h"

#include "env/IniFile.h"

namespace pelio {

bool CIniDockState::LoadFromIni(const std::string& file) {
  bars.clear();
  CIniFile summary;
  if (!summary.LoadSection(file, "Summary")) return false;
  int count = 0, cx = 0, cy = 0;
  summary.GetInt("Bars", count, 0);
  summary.GetInt("ScreenCX", cx, 0);
  summary.GetInt("ScreenCY", cy, 0);
  screen = QSize(cx, cy);
  // The frame has a dozen bars at most; a hand-edited count stays bounded.
  for (int n = 0; n < count && n < 256; ++n) {
    CIniBarInfo info;
    if (!info.LoadFromIni(file, n)) return false;
    bars.push_back(std::move(info));
  }
  return true;
}

bool CIniDockState::SaveToIni(const std::string& file) const {
  int n = 0;
  for (const auto& info : bars)
    if (info.SaveToIni(file, n)) ++n;
  CIniFile summary;
  summary.SetInt("Bars", n);
  summary.SetInt("ScreenCX", screen.width());
  summary.SetInt("ScreenCY", screen.height());
  return summary.SaveSection(file, "Summary");
}

bool CIniDockState::IsValidFor(const std::set<int>& existingIds) const {
  for (const auto& info : bars) {
    for (int id : info.bars) {
      if (id == 0) continue;
      // Ids at 0x10000 and above mark a place kept for a bar; the bar is the low half.
      int real = id >= 0x10000 ? (id & 0xFFFF) : id;
      if (!existingIds.count(real)) return false;
    }
    if (!info.floating && !existingIds.count(info.barId)) return false;
  }
  return true;
}

const CIniBarInfo* CIniDockState::Find(int barId) const {
  for (const auto& info : bars)
    if (info.barId == barId && !info.IsDockBar()) return &info;
  return nullptr;
}

}  // namespace pelio
