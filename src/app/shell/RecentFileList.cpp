/*
 * Keeps a short list of project paths, newest first, and moves it to and from numbered keys in an
 * ini section. Load and Add both compare paths with SamePath, so one file does not appear twice,
 * and both keep the list within kMaxEntries.
 */
#include "shell/RecentFileList.h"

#include <algorithm>

#include "env/IniFile.h"
#include "env/Paths.h"

namespace pelio {

namespace {

// Indexes start at 0 but keys at 1: index 0 is "File1".
std::string KeyOf(int index) {
  return "File" + std::to_string(index + 1);
}

}  // namespace

bool CRecentFileList::Load(const std::string& iniFile) {
  entries_.clear();
  CIniFile ini;
  const bool ok = ini.LoadSection(iniFile, kSection);
  for (int i = 0; i < kMaxEntries; ++i) {
    std::string path;
    // A missing or empty key is skipped, not treated as the end: with only File1 and File3 set,
    // the list holds two entries, at indexes 0 and 1.
    if (ini.GetString(KeyOf(i), path, "") != CIniFile::kFound || path.empty()) continue;
    if (std::none_of(entries_.begin(), entries_.end(),
                     [&](const std::string& e) { return SamePath(e, path); }))
      entries_.push_back(path);
  }
  return ok;
}

bool CRecentFileList::Save(const std::string& iniFile) const {
  CIniFile ini;
  for (size_t i = 0; i < entries_.size(); ++i) ini.SetString(KeyOf(static_cast<int>(i)), entries_[i]);
  return ini.SaveSection(iniFile, kSection);
}

void CRecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const std::string& e) { return SamePath(e, path); }),
                 entries_.end());
  entries_.insert(entries_.begin(), path);
  // The newest entry is at the front, so cutting the tail drops the oldest.
  if (entries_.size() > static_cast<size_t>(kMaxEntries)) entries_.resize(kMaxEntries);
}

void CRecentFileList::Remove(int index) {
  // An index outside the list is ignored.
  if (index >= 0 && index < static_cast<int>(entries_.size())) entries_.erase(entries_.begin() + index);
}

std::string CRecentFileList::MenuText(int index, const std::string& path) {
  // "&" in a path would turn the next letter into a mnemonic.
  std::string shown;
  for (char c : path) {
    if (c == '&') shown += '&';
    shown += c;
  }
  // Index 0 with "a&b" gives "&1 a&&b": the digit is the mnemonic and the path shows a single "&".
  return "&" + std::to_string(index + 1) + " " + shown;
}

}  // namespace pelio
