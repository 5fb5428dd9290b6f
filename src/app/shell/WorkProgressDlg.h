#pragma once
// Long work of the core (generating, packing) on a thread of its own, with a modal
// progress dialog that names the current file and offers Cancel. The dialog is painted
// before the work starts; the window stays responsive while it runs.
#include <QDialog>
#include <QString>
#include <atomic>
#include <functional>

class QLabel;
class QPushButton;

namespace pelio {

class IUserPrompt;

class CWorkProgressDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CWorkProgressDlg(QWidget* owner);

  void SetText(const QString& text);
  QString Text() const;
  QPushButton* CancelButton() const { return cancel_; }
  // Whether the dialog has been painted at least once: readable from the work's thread.
  bool WasPainted() const { return painted_.load(); }
  bool CancelRequested() const { return cancelled_.load(); }

 signals:
  // After each new text is shown, before the work goes on.
  void textShown(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void reject() override;  // Escape and the close button mean Cancel

 private:
  QLabel* text_;
  QPushButton* cancel_;
  std::atomic<bool> painted_{false};
  std::atomic<bool> cancelled_{false};
};

// Runs work(prompt) on a worker thread while a CWorkProgressDlg over owner is shown; the
// prompt the work gets passes every question and message to gui on this (the GUI)
// thread, shows its progress texts in the dialog and reports its Cancel. Returns work's
// result once it has finished.
bool RunWithProgress(QWidget* owner, IUserPrompt& gui, const std::function<bool(IUserPrompt&)>& work);

// The dialog while RunWithProgress runs; null otherwise.
CWorkProgressDlg* WorkProgress();

}  // namespace pelio
