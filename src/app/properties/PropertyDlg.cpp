/*
 * Keyboard, focus and commit handling shared by the property pages. The event filter placed on a
 * page's controls turns a focus loss into CommitEdit, where a page may read numbers through
 * ReadNumber, and Load later brings the model's values back through SetEditText. Two members tie
 * this together: committing_ keeps a focus change during a commit or a message box from starting a
 * second commit, and refused_ marks the edit box whose invalid number must survive a refresh.
 */
#include "properties/PropertyDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "document/PelioSceneDoc.h"
#include "env/UserPrompt.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

CPropertyDlg::CPropertyDlg(CPelioSceneDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  hide();
}

void CPropertyDlg::SetTarget(CSceneObject* target) {
  target_ = target;
  // A refused number belongs to the previous target. Were the mark kept, SetEditText would leave
  // that text standing among the new target's values.
  refused_ = nullptr;
  Refresh();
}

void CPropertyDlg::Refresh() {
  if (!target_ || target_->IsDeleted()) return;
  Load();
}

void CPropertyDlg::ApplyPendingEdits() {
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (edit && isAncestorOf(edit) && edit->isEnabled()) CommitEdit(edit);
}

// Typing sets a QLineEdit's modified flag and setText clears it, so a value that Load has just put
// there does not count as pending.
bool CPropertyDlg::HasPendingEdit() const {
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  return target_ && edit && isAncestorOf(edit) && edit->isEnabled() && edit->isModified();
}

void CPropertyDlg::InstallKeyHandling() {
  // Pop-ups (a combo's list, the colour palette) keep their own keys.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->window() == window()) w->installEventFilter(this);
}

// A widget that is no group box, button or label is passed over silently. Check boxes and radio
// buttons get their text as buttons, but only push buttons have their width fitted.
void CPropertyDlg::SetTexts(std::initializer_list<std::pair<QWidget*, std::string_view>> texts) {
  for (const auto& [widget, key] : texts) {
    const QString text = Q(key);
    if (auto* box = qobject_cast<QGroupBox*>(widget))
      box->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(text);
      if (auto* push = qobject_cast<QPushButton*>(button)) FitButtonToTexts(push, {key});
    }
    else if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(text);
  }
}

// The widest text decides. With texts of 40 and 55 px, a margin of 4 and a frame of 1, the minimum
// is 55 + 4 + 2 * 1 + 8 = 69 px. An explicit minimum width takes the place of the style's own
// minimum in the layout.
void CPropertyDlg::FitButtonToTexts(QPushButton* button, std::initializer_list<std::string_view> keys) {
  const QFontMetrics metrics(button->font());
  int text = 0;
  for (std::string_view key : keys) text = std::max(text, metrics.horizontalAdvance(Q(key)));
  QStyleOptionButton option;
  option.initFrom(button);
  const QStyle* style = button->style();
  // The style's margins and frame around the text, and room for a focus frame to breathe.
  const int chrome = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                     2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button) + 8;
  button->setMinimumWidth(text + chrome);
}

void CPropertyDlg::SetEditText(QLineEdit* edit, const QString& text) const {
  if (edit != refused_ && edit->text() != text) edit->setText(text);
}

std::optional<int> CPropertyDlg::ReadNumber(QLineEdit* edit, NumberKind kind, int max) {
  const NumberInput input = ParseNumberField(edit->text().toStdString(), kind, max);
  // Each attempt first lifts an earlier refusal, so after a valid number the next refresh may
  // write to the box again.
  if (refused_ == edit) refused_ = nullptr;
  if (input.value) return input.value;
  refused_ = edit;
  const bool wasCommitting = committing_;
  committing_ = true;  // the message box takes the focus; that is no second commit
  if (IUserPrompt* prompt = doc_.GetUserPrompt())
    prompt->ShowMessage(input.message, MsgIcon::Exclamation, MsgButtons::Ok);
  // Restored rather than cleared: a call from inside a running commit must not end that commit's
  // guard.
  committing_ = wasCommitting;
  // Only now, with the message box closed, can the focus go back; selecting the text lets the next
  // key replace it.
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  return std::nullopt;
}

bool CPropertyDlg::ForwardsShortcut(const QKeyEvent& key) const {
  if (!(key.modifiers() & Qt::ControlModifier)) return false;
  switch (key.key()) {
    case Qt::Key_N:
    case Qt::Key_O:
    case Qt::Key_R:
    case Qt::Key_S:
    case Qt::Key_Y:
    case Qt::Key_Z:
      return true;
    default:
      return false;
  }
}

bool CPropertyDlg::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::FocusOut:
      if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !committing_ && edit->isEnabled())
        CommitEdit(edit);
      break;
    case QEvent::ShortcutOverride: {
      auto* key = static_cast<QKeyEvent*>(e);
      if (!ForwardsShortcut(*key)) break;
      // Undo and redo act on the model as it is; the other commands want the typed value.
      if (key->key() != Qt::Key_Z && key->key() != Qt::Key_Y) ApplyPendingEdits();
      // Not taken here: the main window's shortcut runs, also over an edit box's own undo.
      key->ignore();
      return true;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(e);
      if (key->key() == Qt::Key_Escape) return true;
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          key->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace pelio
