#pragma once
// Where a project's media files are: a path written relative is taken from the project's
// folder; a file no longer at its written place is looked for, by its file name, in the
// project's folder and its media/ subfolder, so a project copied elsewhere with its media
// still opens. What was found elsewhere and what is still missing are kept for the user.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelio {

struct RelocatedMedia {
  std::string written;  // the path as the project file has it
  std::string found;    // the file used instead
};

// What an open found about its media; empty when every file was where it was written.
struct MediaReport {
  std::vector<RelocatedMedia> relocated;
  std::vector<std::string> missing;  // as written
  bool Empty() const { return relocated.empty() && missing.empty(); }
};

class CMediaLocator {
 public:
  // projectFolder: the folder of the project file being read. substitutes: files the
  // user picked for written paths, used before anything is looked for.
  CMediaLocator(std::string projectFolder, std::map<std::string, std::string> substitutes = {});

  // The written path made absolute against the project's folder.
  std::string Resolve(const std::string& written) const;

  struct Located {
    std::string path;        // the file to load
    std::string storedText;  // what a save writes for it: empty to write path itself
    bool relocated = false;
  };
  // Where the file written as written is; nothing when it is nowhere to be found.
  std::optional<Located> Locate(const std::string& written) const;
  // What Locate gives when the file is at its written place, without looking whether it is
  // there; nothing when a substitute is used before it. A reader that loads the file learns
  // so whether it is there, and asks Locate only when the load fails.
  std::optional<Located> AsWritten(const std::string& written) const;

  // The text a save in folder writes for a file whose text as read was storedText and
  // that is now at path: storedText while it still leads there from folder, else path.
  static std::string TextToWrite(const std::string& storedText, const std::string& path, const std::string& folder);

 private:
  Located AtWrittenPlace(const std::string& written) const;

  std::string folder_;
  std::map<std::string, std::string> substitutes_;
};

}  // namespace pelio
