#pragma once
// The small modeless notice that scene generation and packaging show while they work:
// an icon and one line of text, no caption.
#include <QDialog>
#include <QString>

class QLabel;

namespace pelio {

class CProgressNoticeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CProgressNoticeDlg(QWidget* centreOver);
  void SetText(const QString& text);
  QString Text() const;

 private:
  QLabel* text_;
};

// The window the notice is centred over (the main window).
void SetProgressNoticeOwner(QWidget* owner);
QWidget* ProgressNoticeOwner();
// Creates the notice if needed, shows it and paints it at once.
void ShowProgressNotice();
// Creates and shows the notice if needed, then shows the text.
void SetProgressText(const QString& text);
void CloseProgressNotice();
// The notice while it exists; null otherwise.
CProgressNoticeDlg* ProgressNotice();

}  // namespace pelio
