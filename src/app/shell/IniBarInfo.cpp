/*
 * Turns one bar record into a numbered ini section and back. Saving skips a position, width or
 * visibility that equals its default and loading puts the default back, so the values in both
 * methods have to agree: -1 for a position, 32767 for the width.
 */
#include "shell/IniBarInfo.h"

#include "env/IniFile.h"
#include "env/StringUtil.h"
#include "shell/CommandIds.h"

namespace pelio {

std::string CIniBarInfo::SectionName(int n) {
  return Format("Bar%d", n);
}

// Relies on the dock ids forming one unbroken range from kDockTop to kDockFloat, both ends
// included.
bool CIniBarInfo::IsDockBar() const {
  return barId >= barid::kDockTop && barId <= barid::kDockFloat;
}

bool CIniBarInfo::LoadFromIni(const std::string& file, int n) {
  CIniFile ini;
  // A failed load returns before any field is changed.
  if (!ini.LoadSection(file, SectionName(n))) return false;
  ini.GetInt("BarID", barId, 0);
  ini.GetBool("Visible", visible, true);
  ini.GetBool("Horz", horz, true);
  ini.GetBool("Floating", floating, false);
  ini.GetInt("XPos", xPos, -1);
  ini.GetInt("YPos", yPos, -1);
  ini.GetInt("MRUWidth", mruWidth, 32767);
  ini.GetBool("Docking", docking, false);
  // Without docking, the mru dock and float fields keep whatever the object held before.
  if (docking) {
    ini.GetInt("MRUDockID", mruDockId, 0);
    ini.GetInt("MRUDockLeftPos", mruDockLeft, 0);
    ini.GetInt("MRUDockTopPos", mruDockTop, 0);
    ini.GetInt("MRUDockRightPos", mruDockRight, 0);
    ini.GetInt("MRUDockBottomPos", mruDockBottom, 0);
    ini.GetInt("MRUFloatStyle", mruFloatStyle, 0);
    ini.GetInt("MRUFloatXPos", mruFloatX, 0);
    ini.GetInt("MRUFloatYPos", mruFloatY, 0);
  }
  int count = 0;
  ini.GetInt("Bars", count, 0);
  bars.clear();
  // A dock bar never holds more than a handful of ids; a hand-edited count stays bounded.
  for (int i = 0; i < count && i < 1024; ++i) {
    // A missing key gives 0, the same value that closes a row.
    int id = 0;
    ini.GetInt(Format("Bar#%d", i), id, 0);
    bars.push_back(id);
  }
  return true;
}

bool CIniBarInfo::SaveToIni(const std::string& file, int n) const {
  CIniFile ini;
  const std::string section = SectionName(n);
  const bool dull = IsDockBar() && visible && !floating && xPos == -1 && yPos == -1 && bars.size() <= 1;
  if (dull) {
    ini.SaveSection(file, section);  // empties what an earlier save left there
    // CIniDockState::SaveToIni then offers the same n to the next record, which keeps the
    // numbering free of gaps.
    return false;
  }
  ini.SetInt("BarID", barId);
  if (!visible) ini.SetBool("Visible", false);
  if (floating) {
    ini.SetBool("Horz", horz);
    ini.SetBool("Floating", true);
  }
  if (xPos != -1) ini.SetInt("XPos", xPos);
  if (yPos != -1) ini.SetInt("YPos", yPos);
  if (mruWidth != 32767) ini.SetInt("MRUWidth", mruWidth);
  if (docking) {
    ini.SetBool("Docking", true);
    ini.SetInt("MRUDockID", mruDockId);
    ini.SetInt("MRUDockLeftPos", mruDockLeft);
    ini.SetInt("MRUDockTopPos", mruDockTop);
    ini.SetInt("MRUDockRightPos", mruDockRight);
    ini.SetInt("MRUDockBottomPos", mruDockBottom);
    ini.SetInt("MRUFloatStyle", mruFloatStyle);
    ini.SetInt("MRUFloatXPos", mruFloatX);
    ini.SetInt("MRUFloatYPos", mruFloatY);
  }
  // For the ids 0, 5, 0 this writes Bars=3 and Bar#0 to Bar#2; a list of one id is not written and
  // reads back empty.
  if (bars.size() > 1) {
    ini.SetInt("Bars", static_cast<int>(bars.size()));
    for (size_t i = 0; i < bars.size(); ++i) ini.SetInt(Format("Bar#%d", static_cast<int>(i)), bars[i]);
  }
  ini.SaveSection(file, section);
  return true;
}

}  // namespace pelio
