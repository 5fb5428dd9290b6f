#pragma once
// Autosave with crash recovery: while the project has unsaved changes, a recovery copy is
// written every few seconds into the per-user state folder (never over the user's file),
// the project text made on the GUI thread and written on a worker thread. A clean save,
// close or exit removes it; at the next start a copy whose editor is gone is offered.
#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "env/RecoveryStore.h"

namespace pelio {

class CAppSettings;
class COptionsDlg;
class CPelioSceneDoc;
class IUserPrompt;

class CAutosave : public QObject {
 public:
  // seconds 0 writes no copies (copies of earlier runs are still offered).
  CAutosave(CPelioSceneDoc& doc, int seconds, std::string folder = CRecoveryStore::DefaultFolder());
  // Writes what is queued, then removes the copy: the editor ends cleanly.
  ~CAutosave() override;
  CAutosave(const CAutosave&) = delete;
  CAutosave& operator=(const CAutosave&) = delete;

  // The offer at start: each copy whose editor is gone, newest first, until one is
  // restored. "恢复" opens it as the project at its own path, marked modified; "放弃"
  // deletes it; closing the question keeps it for the next start. open restores one
  // copy into the document; true when one was restored.
  bool OfferRecovery(IUserPrompt& prompt, const std::function<bool(const RecoveryCopy&)>& open);

  // Copies every seconds from now on; 0 stops them.
  void SetInterval(int seconds);
  // The setting's row in the options dialog: its changes are stored and take effect at once.
  void AddOptionRow(COptionsDlg& dlg, CAppSettings& settings);

  // One autosave step: a copy of the project when it has changes the last copy lacks.
  void WriteCopyNow();
  // Waits until the worker has written everything queued (tests).
  void Flush();

 private:
  using Job = std::function<void(CRecoveryStore&)>;
  void Post(Job job);
  void Work();
  // Removes the copy once the project is saved or closed.
  void DropCopyWhenClean();
  bool OfferEach(IUserPrompt& prompt, const std::function<bool(const RecoveryCopy&)>& open);

  CPelioSceneDoc& doc_;
  CRecoveryStore store_;
  QTimer copyTimer_;
  QTimer cleanTimer_;
  std::string lastBytes_;
  bool haveCopy_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace pelio
