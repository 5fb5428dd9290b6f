/*
 * Keeps one small notice on screen while long work runs, through free functions that share a
 * single notice and a remembered owner window. Both are held in QPointers, which turn null when Qt
 * destroys the widget. SetProgressText creates the notice on demand and CloseProgressNotice
 * deletes it.
 */
#include "shell/ProgressNoticeDlg.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>

namespace pelio {

namespace {
QPointer<QWidget> g_owner;
QPointer<CProgressNoticeDlg> g_notice;
}  // namespace

CProgressNoticeDlg::CProgressNoticeDlg(QWidget* centreOver)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint) {
  setModal(false);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The owner is not made the Qt parent, so the notice's lifetime is left to CloseProgressNotice.
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(2);
  outer->addWidget(frame);
  auto* layout = new QHBoxLayout(frame);
  auto* icon = new QLabel(frame);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  layout->addWidget(icon);
  text_ = new QLabel(frame);
  layout->addWidget(text_, 1);
  setFixedSize(330, 90);
  if (centreOver) {
    QRect r = centreOver->frameGeometry();
    // Needs the fixed size set above. With the owner's centre at (500, 400), the 330 by 90 notice
    // goes to (335, 355).
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
}

void CProgressNoticeDlg::SetText(const QString& text) {
  text_->setText(text);
}

QString CProgressNoticeDlg::Text() const {
  return text_->text();
}

void SetProgressNoticeOwner(QWidget* owner) {
  g_owner = owner;
}

QWidget* ProgressNoticeOwner() {
  return g_owner;
}

void ShowProgressNotice() {
  if (g_owner) g_owner->repaint();
  if (!g_notice) g_notice = new CProgressNoticeDlg(g_owner);
  g_notice->show();
  g_notice->repaint();
}

void SetProgressText(const QString& text) {
  if (!g_notice) ShowProgressNotice();
  g_notice->SetText(text);
  // repaint() draws at once, so the text appears even if the work does not return to the event
  // loop.
  g_notice->repaint();
}

void CloseProgressNotice() {
  if (g_notice) delete g_notice.data();
  g_notice = nullptr;
}

CProgressNoticeDlg* ProgressNotice() {
  return g_notice;
}

}  // namespace pelio
