#pragma once
// The four most recently opened or saved projects, newest first. Kept in its own section
// of PelioScene.ini (File1 to File4), read at start-up and written at exit.
#include <string>
#include <vector>

namespace pelio {

class CRecentFileList {
 public:
  static constexpr int kMaxEntries = 4;
  static constexpr const char* kSection = "Recent File List";

  // Reads the section; keys beyond File4 and empty values are ignored.
  bool Load(const std::string& iniFile);
  bool Save(const std::string& iniFile) const;

  // Puts path first, dropping an older entry for the same file and the oldest entry
  // when the list is full.
  void Add(const std::string& path);
  void Remove(int index);

  const std::vector<std::string>& Entries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }

  // The menu text of an entry: "&1 path".
  static std::string MenuText(int index, const std::string& path);

 private:
  std::vector<std::string> entries_;
};

}  // namespace pelio
