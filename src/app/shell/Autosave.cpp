#include "shell/Autosave.h"

#include <QSpinBox>
#include <optional>

#include "document/PelioSceneDoc.h"
#include "env/AppSettings.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "res/Strings.h"
#include "shell/OptionsDlg.h"

namespace pelio {

namespace {

// How soon a clean save or close takes the copy away.
constexpr int kCleanCheckMs = 1000;

}  // namespace

CAutosave::CAutosave(CPelioSceneDoc& doc, int seconds, std::string folder)
    : doc_(doc), store_(std::move(folder)) {
  connect(&copyTimer_, &QTimer::timeout, this, [this] { WriteCopyNow(); });
  SetInterval(seconds);
  cleanTimer_.setInterval(kCleanCheckMs);
  connect(&cleanTimer_, &QTimer::timeout, this, [this] { DropCopyWhenClean(); });
  cleanTimer_.start();
}

CAutosave::~CAutosave() {
  // A session that never queued a job has no worker: the store is this thread's alone.
  if (!worker_.joinable()) {
    store_.Discard();
    return;
  }
  Post([](CRecoveryStore& store) { store.Discard(); });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void CAutosave::SetInterval(int seconds) {
  copyTimer_.stop();
  if (seconds <= 0) return;
  copyTimer_.setInterval(seconds * 1000);
  copyTimer_.start();
}

void CAutosave::AddOptionRow(COptionsDlg& dlg, CAppSettings& settings) {
  auto* field = new QSpinBox(&dlg);
  field->setRange(0, CAppSettings::kMaxAutosaveSeconds);
  field->setSuffix(QString::fromUtf8(std::string(str::OptionsAutosaveSuffix).c_str()));
  field->setSpecialValueText(QString::fromUtf8(std::string(str::OptionsAutosaveOff).c_str()));
  field->setValue(settings.GetAutosaveSeconds());
  connect(field, &QSpinBox::valueChanged, &dlg, [this, &dlg, &settings](int seconds) {
    settings.SetAutosaveSeconds(seconds);
    dlg.Store();
    SetInterval(seconds);
  });
  dlg.AddSettingRow(QString::fromUtf8(std::string(str::OptionsAutosave).c_str()), field);
}

void CAutosave::Post(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  // The worker starts with the first job; most sessions of a clean project never need it.
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  wake_.notify_all();
}

void CAutosave::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and everything is written
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job(store_);
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void CAutosave::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void CAutosave::WriteCopyNow() {
  if (!doc_.IsOpen() || !doc_.IsModified()) return;
  // The text is made here, where the model lives; only the writing leaves the GUI thread.
  // Full media paths: the copy is read from the recovery folder, not the project's.
  std::optional<std::string> bytes = doc_.ProjectFileBytes(std::string());
  if (!bytes || (haveCopy_ && *bytes == lastBytes_)) return;
  lastBytes_ = *bytes;
  haveCopy_ = true;
  Post([bytes = std::move(*bytes), path = doc_.GetPathName(),
        title = doc_.GetTitle()](CRecoveryStore& store) { store.Write(bytes, path, title); });
}

void CAutosave::DropCopyWhenClean() {
  if (!haveCopy_ || (doc_.IsOpen() && doc_.IsModified())) return;
  haveCopy_ = false;
  lastBytes_.clear();
  Post([](CRecoveryStore& store) { store.Discard(); });
}

bool CAutosave::OfferRecovery(IUserPrompt& prompt, const std::function<bool(const RecoveryCopy&)>& open) {
  // The store is used here on this thread: nothing may be queued for the worker while
  // the question's own event loop runs.
  const bool copying = copyTimer_.isActive();
  copyTimer_.stop();
  cleanTimer_.stop();
  Flush();
  const bool restored = OfferEach(prompt, open);
  if (copying) copyTimer_.start();
  cleanTimer_.start();
  return restored;
}

bool CAutosave::OfferEach(IUserPrompt& prompt, const std::function<bool(const RecoveryCopy&)>& open) {
  for (const RecoveryCopy& copy : store_.FindStale()) {
    const std::string name = copy.projectPath.empty() ? copy.title : copy.projectPath;
    switch (prompt.AskRecovery(FillIn(str::RecoveryOffer, name))) {
      case MsgAnswer::Yes:
        if (!open(copy)) continue;
        // The copy stays on disk, now this session's own, until a newer one or a clean
        // save replaces it.
        store_.Adopt(copy);
        lastBytes_.clear();
        haveCopy_ = true;
        return true;
      case MsgAnswer::No:
        store_.Delete(copy);
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace pelio
