#include "shell/WorkProgressDlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <thread>

#include "env/UserPrompt.h"
#include "res/Strings.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

QPointer<CWorkProgressDlg> g_running;
// A window the system does not show cannot hold the work up: after 2000 ms it starts unpainted.
constexpr qint64 kMaxPaintWaitMs = 2000;

// The work's side of the prompt: each call is made on the dialog's (the GUI) thread, the
// work waiting for it; the dialog stands for the progress notice and the busy cursor.
class CWorkerPrompt : public IUserPrompt {
 public:
  CWorkerPrompt(CWorkProgressDlg& dialog, IUserPrompt& gui) : dialog_(dialog), gui_(gui) {}

  // A message after the work closed its outermost notice tells how the work ended: the
  // dialog goes first, in the same turn of the window's thread, so the message is not shown
  // in front of a progress bar still running, and the window stays blocked throughout.
  MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) override {
    const bool ended = noticeClosed_ && notices_ == 0;
    if (ended) hidden_ = true;
    return OnGui([&] {
      if (ended) dialog_.hide();
      return gui_.ShowMessage(text, icon, buttons);
    });
  }
  std::optional<std::string> ChooseOpenFile(const FileChoice& choice) override {
    return OnGui([&] { return gui_.ChooseOpenFile(choice); });
  }
  std::vector<std::string> ChooseOpenFiles(const FileChoice& choice) override {
    return OnGui([&] { return gui_.ChooseOpenFiles(choice); });
  }
  std::optional<std::string> ChooseSaveFile(const FileChoice& choice) override {
    return OnGui([&] { return gui_.ChooseSaveFile(choice); });
  }
  std::string BrowseForFolder(const std::string& title, const std::string& initialFolder) override {
    return OnGui([&] { return gui_.BrowseForFolder(title, initialFolder); });
  }
  std::optional<uint32_t> ChooseColor(uint32_t initial) override {
    return OnGui([&] { return gui_.ChooseColor(initial); });
  }
  std::optional<SceneNameAnswer> AskSceneName(const std::string& root,
                                              const std::string& currentName) override {
    return OnGui([&] { return gui_.AskSceneName(root, currentName); });
  }
  MsgAnswer AskSaveChanges(const std::string& text) override {
    return OnGui([&] { return gui_.AskSaveChanges(text); });
  }
  MsgAnswer AskRecovery(const std::string& text) override {
    return OnGui([&] { return gui_.AskRecovery(text); });
  }
  // The dialog is the notice; one opened again after a message hid it brings it back.
  void ShowProgressNotice(const std::string&) override {
    if (notices_++ == 0 && hidden_) {
      hidden_ = false;
      OnGui([&] {
        dialog_.show();
        return true;
      });
    }
  }
  // Waits until the text is on screen, so the file it names is the one being worked on.
  void SetProgressText(const std::string& text) override {
    OnGui([&] {
      dialog_.SetText(Q(text));
      return true;
    });
  }
  void CloseProgressNotice() override {
    if (notices_ == 0) return;
    noticeClosed_ = --notices_ == 0;
  }
  bool CancelRequested() override { return dialog_.CancelRequested(); }
  void BeginBusy() override {}
  void EndBusy() override {}

 private:
  // Call this only from a thread other than the dialog's: a blocking queued call to one's own
  // thread deadlocks. The references captured stay valid because the caller waits here until the
  // call has run. The result type must have a default value.
  template <class Fn>
  auto OnGui(Fn fn) -> decltype(fn()) {
    decltype(fn()) result{};
    QMetaObject::invokeMethod(
        &dialog_, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
  }

  CWorkProgressDlg& dialog_;
  IUserPrompt& gui_;
  // Read and written on the work's thread only.
  int notices_ = 0;
  bool noticeClosed_ = false;
  bool hidden_ = false;
};

}  // namespace

CWorkProgressDlg::CWorkProgressDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setModal(true);
  setWindowTitle(Q(str::AppTitle));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  row->addWidget(icon);
  text_ = new QLabel(this);
  text_->setMinimumWidth(300);
  row->addWidget(text_, 1);
  layout->addLayout(row);
  auto* bar = new QProgressBar(this);
  // An empty range makes the bar show movement without a percentage, as the amount of work is not
  // known.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  layout->addWidget(bar);
  cancel_ = new QPushButton(Q(str::ShellCancel), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

void CWorkProgressDlg::SetText(const QString& text) {
  text_->setText(text);
  emit textShown(text);
}

QString CWorkProgressDlg::Text() const {
  return text_->text();
}

// RunWithProgress polls this flag before it starts the worker.
void CWorkProgressDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  painted_ = true;
}

void CWorkProgressDlg::reject() {
  // The dialog stays until the work has stopped at its next file.
  cancelled_ = true;
  // The flag is not taken back, so a second press would add nothing. QDialog::reject is not
  // called, which is what keeps the window open.
  cancel_->setEnabled(false);
  text_->setText(Q(str::WorkProgressCancelling));
}

bool RunWithProgress(QWidget* owner, IUserPrompt& gui, const std::function<bool(IUserPrompt&)>& work) {
  CWorkProgressDlg dialog(owner);
  dialog.show();
  // Painted before the work starts: a window is painted only once the system has shown
  // it, so its events are let in until then (a few milliseconds; never long).
  QElapsedTimer waited;
  waited.start();
  while (!dialog.WasPainted() && waited.elapsed() < kMaxPaintWaitMs) {
    // User input stays queued during this wait, so Cancel cannot be pressed before the work
    // exists.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!dialog.WasPainted()) {
      dialog.repaint();
      QThread::msleep(2);
    }
  }
  g_running = &dialog;
  CWorkerPrompt prompt(dialog, gui);
  QEventLoop loop;
  bool result = false;
  std::thread worker([&] {
    result = work(prompt);
    // Quit is posted, not called: if the work ends before exec has begun, the event waits in the
    // queue and ends the loop then, while a direct quit would be lost.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // The worker uses prompt, loop and result by reference, so it must have ended before they are
  // read or destroyed.
  worker.join();
  g_running = nullptr;
  return result;
}

CWorkProgressDlg* WorkProgress() {
  return g_running;
}

}  // namespace pelio
