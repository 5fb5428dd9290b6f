/*
 * Writes a scene's two text files on a second thread and keeps the outcome in state_ and thrown_.
 * Run sets both, Wait joins the thread before reading them, and Finish turns a failure into the
 * matching message on the caller's thread.
 */
#include "generation/SceneTextWriter.h"

#include <system_error>
#include <utility>

#include "generation/ConfigWriter.h"
#include "generation/ScriptWriter.h"

namespace pelio {

CSceneTextWriter::CSceneTextWriter(CPelioSceneDoc& doc, std::string folder) : folder_(std::move(folder)) {
  try {
    thread_ = std::thread([this, &doc] { Run(doc); });
  } catch (const std::system_error&) {
    // No thread to be had: the files are written here and now, before anything else.
    Run(doc);
  }
}

CSceneTextWriter::~CSceneTextWriter() {
  if (thread_.joinable()) thread_.join();
}

void CSceneTextWriter::Run(CPelioSceneDoc& doc) {
  int state = kWritten;
  try {
    if (!SaveConfigFile(doc, folder_))
      state = kConfigFailed;
    else if (!SaveScriptFile(doc, folder_))
      state = kScriptFailed;
  } catch (...) {
    // An exception leaving a thread's function would end the program, so it is kept for Wait.
    thrown_ = std::current_exception();
    state = kConfigFailed;
  }
  state_.store(state, std::memory_order_release);
}

bool CSceneTextWriter::Wait() {
  if (thread_.joinable()) thread_.join();
  // The exchange clears thrown_, so a second Wait returns false, from kConfigFailed, instead of
  // throwing again.
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
  return state_.load(std::memory_order_acquire) == kWritten;
}

bool CSceneTextWriter::Finish(IUserPrompt& prompt) {
  if (Wait()) return true;
  if (state_.load(std::memory_order_acquire) == kScriptFailed)
    ShowScriptFailed(prompt, folder_);
  else
    ShowConfigFailed(prompt, folder_);
  return false;
}

}  // namespace pelio
