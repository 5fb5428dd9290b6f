#pragma once
// Recovery copies of unsaved projects: one per running editor, in the per-user state
// folder, never over the user's own file. Each editor holds a lock file with its process
// id; a copy whose lock nobody holds belongs to an editor that ended without cleaning up
// (a crash or a kill) and is offered at the next start.
#include <filesystem>
#include <string>
#include <vector>

namespace pelio {

struct RecoveryCopy {
  std::string id;           // the session that wrote it
  std::string copyPath;     // the project text as it would have been saved
  std::string projectPath;  // the project's own file; empty for a project never saved
  std::string title;        // the document's title when it was written
  std::filesystem::file_time_type written{};
};

class CRecoveryStore {
 public:
  // $XDG_STATE_HOME/PelioScene/recovery (~/.local/state/... without it);
  // %LOCALAPPDATA%\PelioScene\recovery on Windows. Empty when no such folder is known.
  static std::string DefaultFolder();

  explicit CRecoveryStore(std::string folder = DefaultFolder());
  // Keeps the copy: an editor that ends without Discard may have lost work.
  ~CRecoveryStore();
  CRecoveryStore(const CRecoveryStore&) = delete;
  CRecoveryStore& operator=(const CRecoveryStore&) = delete;

  const std::string& Folder() const { return folder_; }

  // Writes this session's copy: the project file's bytes, then what it belongs to; each
  // file is replaced atomically, so a kill at any moment leaves the last whole copy.
  bool Write(const std::string& projectBytes, const std::string& projectPath, const std::string& title);
  // Removes this session's copy and lock (after a clean save or close).
  void Discard();
  bool HasCopy() const { return hasCopy_; }

  // Copies whose editor is no longer running, newest first.
  std::vector<RecoveryCopy> FindStale() const;
  // Deletes a stale copy for good.
  static bool Delete(const std::string& folder, const RecoveryCopy& copy);
  bool Delete(const RecoveryCopy& copy) const { return Delete(folder_, copy); }
  // Makes a stale copy this session's own, so that it stays on disk until this session
  // writes a newer one or discards it.
  bool Adopt(const RecoveryCopy& copy);

 private:
  std::string FileOf(const std::string& id, const char* extension) const;
  bool HoldLock();
  void ReleaseLock();

  std::string folder_;
  std::string id_;
  bool hasCopy_ = false;
#ifdef _WIN32
  void* lock_ = nullptr;
#else
  int lock_ = -1;
#endif
};

}  // namespace pelio
