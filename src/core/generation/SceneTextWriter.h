#pragma once
// Config.pvs and VBScript.pvs of a scene folder, written on a thread of their own so that
// the media can be copied meanwhile. The files are written as WriteConfigFile and
// WriteScriptFile write them, the script only once the configuration is written; the
// message for a failure is shown by Finish, on the thread that talks to the user.
//
// The thread reads the project and advances its z-index counter: until Wait or Finish
// has returned, nothing else may change the project, and the caller reads only what the
// writers never change (names, file names, runtime ids once assigned).
#include <atomic>
#include <exception>
#include <string>
#include <thread>

namespace pelio {

class CPelioSceneDoc;
class IUserPrompt;

class CSceneTextWriter {
 public:
  // Starts writing both files into folder.
  CSceneTextWriter(CPelioSceneDoc& doc, std::string folder);
  // Waits for the thread: nothing is still being written once the writer is gone.
  ~CSceneTextWriter();
  CSceneTextWriter(const CSceneTextWriter&) = delete;
  CSceneTextWriter& operator=(const CSceneTextWriter&) = delete;

  // Whether a file is already known to have failed; the other work may stop early.
  bool HasFailed() const { return state_.load(std::memory_order_acquire) > kWritten; }
  // Waits for both files; whether both were written. What the thread threw is thrown here.
  bool Wait();
  // Wait, and on a failure the message that the failed file's writer shows.
  bool Finish(IUserPrompt& prompt);

 private:
  enum : int { kWriting, kWritten, kConfigFailed, kScriptFailed };
  void Run(CPelioSceneDoc& doc);

  const std::string folder_;
  std::atomic<int> state_{kWriting};
  std::exception_ptr thrown_;
  std::thread thread_;
};

}  // namespace pelio
