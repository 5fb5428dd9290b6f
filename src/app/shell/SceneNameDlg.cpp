/*
 * Asks whether to delete an existing scene or use another name, and stays open until the answer is
 * usable. OK leads to accept(), which closes the dialog only if TryAccept agrees; the new name is
 * checked only when the rename option is chosen. Problems are reported through the prompt the
 * caller passed in, which must outlive the dialog. A filter on the whole application drops
 * unwanted typed characters while the dialog exists.
 */
#include "shell/SceneNameDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "generation/SceneNameCheck.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

CSceneNameDlg::CSceneNameDlg(const std::string& root, const std::string& sceneName, IUserPrompt& prompt,
                             QWidget* parent)
    : QDialog(parent), root_(root), prompt_(prompt) {
  setWindowTitle(Q(str::SceneNameDlgTitle));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(Q(str::SceneNameDlgText), this);
  text->setWordWrap(true);
  layout->addWidget(text);
  deleteOption_ = new QRadioButton(Q(str::SceneNameDlgDelete), this);
  renameOption_ = new QRadioButton(Q(str::SceneNameDlgNewName), this);
  auto* group = new QButtonGroup(this);
  group->addButton(deleteOption_, 0);
  group->addButton(renameOption_, 1);
  layout->addWidget(deleteOption_);
  auto* row = new QHBoxLayout;
  row->addWidget(renameOption_);
  edit_ = new QLineEdit(QString::fromStdString(sceneName), this);
  row->addWidget(edit_, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(str::ShellOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Q(str::ShellCancel), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CSceneNameDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSceneNameDlg::reject);
  // The name can be edited only while the rename option is checked.
  connect(renameOption_, &QRadioButton::toggled, edit_, &QLineEdit::setEnabled);
  deleteOption_->setChecked(true);
  // Needed because the rename option starts unchecked: checking the other one does not make it
  // emit toggled.
  edit_->setEnabled(false);
  // Characters a folder name cannot hold never reach the controls.
  qApp->installEventFilter(this);
}

CSceneNameDlg::~CSceneNameDlg() {
  // Ends the application-wide filtering together with the dialog.
  qApp->removeEventFilter(this);
}

int CSceneNameDlg::Option() const {
  return renameOption_->isChecked() ? 1 : 0;
}

void CSceneNameDlg::SetOption(int option) {
  (option == 1 ? renameOption_ : deleteOption_)->setChecked(true);
}

std::string CSceneNameDlg::NewName() const {
  return edit_->text().toStdString();
}

void CSceneNameDlg::SetNewNameText(const QString& text) {
  edit_->setText(text);
}

bool CSceneNameDlg::TryAccept() {
  if (Option() == 0) return true;
  SceneNameCheck check = CheckNewSceneName(root_, NewName());
  // Writes the name back as the check returned it, even on failure. NewName() reads the edit, so
  // after an accepted dialog it gives the checked name.
  edit_->setText(QString::fromStdString(check.name));
  if (check.verdict == SceneNameVerdict::Ok) return true;
  prompt_.ShowMessage(check.message, check.icon, MsgButtons::Ok);
  if (check.focusEdit) edit_->setFocus();
  return false;
}

void CSceneNameDlg::accept() {
  // Overrides the dialog's own accept so that a rejected name leaves it open.
  if (TryAccept()) QDialog::accept();
}

bool CSceneNameDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // The application filter sees events for all objects, including ones that are not widgets;
    // only this dialog and its children are filtered.
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && (w == this || isAncestorOf(w))) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      for (QChar c : text)
        if (IsSwallowedSceneNameChar(c.unicode())) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pelio
