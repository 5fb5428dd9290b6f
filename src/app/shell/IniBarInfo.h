#pragma once
// One record of the saved bar layout: a bar (toolbar, status bar, docking bar) or a dock
// bar (one side of the frame, or the inside of a floating frame) with the ids it holds.
#include <string>
#include <vector>

namespace pelio {

class CIniBarInfo {
 public:
  int barId = 0;
  bool visible = true;
  bool horz = true;
  bool floating = false;
  int xPos = -1;
  int yPos = -1;
  int mruWidth = 32767;
  bool docking = false;
  int mruDockId = 0;
  int mruDockLeft = 0, mruDockTop = 0, mruDockRight = 0, mruDockBottom = 0;
  int mruFloatStyle = 0;
  int mruFloatX = 0, mruFloatY = 0;
  // For a dock bar: the ids it holds in order, 0 closing each row.
  std::vector<int> bars;

  bool IsDockBar() const;

  // Reads section Bar<n> with the defaults above for missing keys.
  bool LoadFromIni(const std::string& file, int n);
  // Replaces section Bar<n>. A dock bar with nothing worth remembering (visible, docked,
  // no position, at most one id) is not written; the result tells whether it was.
  bool SaveToIni(const std::string& file, int n) const;

  static std::string SectionName(int n);
};

}  // namespace pelio
