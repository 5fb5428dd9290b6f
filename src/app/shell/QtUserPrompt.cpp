/*
 * Answers the core's questions with modal Qt dialogs and turns each result back into the core's
 * own types and UTF-8 text. The file choosers share Prepare, which applies a FileChoice to a
 * dialog whose accept mode is already set, and ConvertFilter, which rewrites the filter string.
 * Most message boxes go through ShowMessage; the recovery question builds its own for its special
 * buttons. A cancelled choice comes back as an empty optional, list or string. Busy calls nest and
 * are counted.
 */
#include "shell/QtUserPrompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"
#include "shell/SceneNameDlg.h"

namespace pelio {

namespace {

QMessageBox::Icon ToQt(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Stop:
      return QMessageBox::Critical;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Sets up a file dialog as the choice asks.
void Prepare(QFileDialog& dlg, const FileChoice& choice) {
  // An empty field in the choice leaves Qt's own default in place, here and for the suffix, folder
  // and name below.
  if (!choice.title.empty()) dlg.setWindowTitle(Q(choice.title));
  // Qt reads the patterns from a group of its own at the end of each filter, which it
  // then hides, so each filter shows its name exactly as written.
  dlg.setOption(QFileDialog::HideNameFilterDetails, true);
  // Reads the accept mode, so callers must set it before Prepare; only open dialogs get the extra
  // all-files entry.
  dlg.setNameFilter(CQtUserPrompt::ConvertFilter(choice.filter, dlg.acceptMode() == QFileDialog::AcceptOpen));
  if (!choice.defaultExt.empty()) dlg.setDefaultSuffix(Q(choice.defaultExt));
  if (!choice.initialFolder.empty()) dlg.setDirectory(Q(choice.initialFolder));
  if (!choice.initialName.empty()) {
    // "folder/*.psn" proposes a folder and a pattern; anything else is a name or a path.
    QString initial = Q(choice.initialName);
    QFileInfo info(initial);
    if (info.fileName().contains(QLatin1Char('*'))) {
      dlg.setDirectory(info.path());
    } else {
      // QFileInfo gives "." as the path of a bare name, so "scene.psn" must not replace the
      // initial folder set above.
      if (!info.path().isEmpty() && info.path() != QStringLiteral(".")) dlg.setDirectory(info.path());
      dlg.selectFile(info.fileName());
    }
  }
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !choice.promptOverwrite);
  dlg.setOption(QFileDialog::ReadOnly, false);
}

}  // namespace

std::optional<uint32_t> CQtUserPrompt::ChooseColor(uint32_t initial) {
  // The core packs red in the lowest byte, then green, then blue: 0x336699 is red 0x99, green
  // 0x66, blue 0x33.
  const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(start, owner_);
  // A cancelled colour dialog returns an invalid QColor, which keeps "no choice" apart from black
  // (0).
  if (!chosen.isValid()) return std::nullopt;
  return uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
}

// Splits at each bar and takes the parts in pairs of name and patterns. "Name|*.a; *.b||" splits
// into "Name", "*.a; *.b", "" and "", giving "Name (*.a *.b)"; the empty name at index 2 ends the
// loop.
QString CQtUserPrompt::ConvertFilter(const std::string& filter, bool withAllFiles) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList out;
  bool hasAll = false;
  // The i + 1 test drops a last name that has no patterns after it.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString name = parts[i].trimmed();
    if (name.isEmpty()) break;  // the "||" that ends the list
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (!p.trimmed().isEmpty()) patterns << p.trimmed();
    // Remembers whether some entry already matches all files, so that a second such entry is not
    // added below.
    hasAll = hasAll || patterns.contains(QStringLiteral("*")) || patterns.contains(QStringLiteral("*.*"));
    out << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
  }
  // An empty result stays empty: without a filter of its own, the dialog gets no all-files entry
  // either.
  if (withAllFiles && !hasAll && !out.isEmpty()) out << Q(str::ShellAllFilesFilter) + QStringLiteral(" (*)");
  return out.join(QStringLiteral(";;"));
}

MsgAnswer CQtUserPrompt::AskRecovery(const std::string& text) {
  QMessageBox box(QMessageBox::Question, Q(str::AppTitle), Q(text), QMessageBox::NoButton, owner_);
  QPushButton* restore = box.addButton(Q(str::RecoveryRestore), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(Q(str::RecoveryDiscard), QMessageBox::DestructiveRole);
  box.setDefaultButton(restore);
  box.exec();
  // Buttons added with custom text have no standard code, so the answer is found by comparing the
  // clicked button, not from the value of exec().
  if (box.clickedButton() == restore) return MsgAnswer::Yes;
  if (box.clickedButton() == discard) return MsgAnswer::No;
  return MsgAnswer::Cancel;
}

MsgAnswer CQtUserPrompt::ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  QMessageBox box(ToQt(icon), Q(str::AppTitle), Q(text), QMessageBox::NoButton, owner_);
  switch (buttons) {
    case MsgButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MsgButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // Gives the standard buttons the program's own captions. button() returns null for a button that
  // is not in the box, hence the test on each.
  if (auto* ok = box.button(QMessageBox::Ok)) ok->setText(Q(str::ShellOk));
  if (auto* cancel = box.button(QMessageBox::Cancel)) cancel->setText(Q(str::ShellCancel));
  if (auto* yes = box.button(QMessageBox::Yes)) yes->setText(Q(str::ShellYes));
  if (auto* no = box.button(QMessageBox::No)) no->setText(Q(str::ShellNo));
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MsgAnswer::Ok;
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    default:
      // Closing the box counts as its cancelling button.
      return buttons == MsgButtons::Ok      ? MsgAnswer::Ok
             : buttons == MsgButtons::YesNo ? MsgAnswer::No
                                            : MsgAnswer::Cancel;
  }
}

// ExistingFile limits the choice to one file that exists. The accept mode comes before Prepare,
// which depends on it.
std::optional<std::string> CQtUserPrompt::ChooseOpenFile(const FileChoice& choice) {
  QFileDialog dlg(owner_);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  Prepare(dlg, choice);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

// Like ChooseOpenFile but for several files; cancelling gives an empty vector.
std::vector<std::string> CQtUserPrompt::ChooseOpenFiles(const FileChoice& choice) {
  QFileDialog dlg(owner_);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFiles);
  Prepare(dlg, choice);
  std::vector<std::string> out;
  if (dlg.exec() != QDialog::Accepted) return out;
  for (const QString& f : dlg.selectedFiles()) out.push_back(f.toStdString());
  return out;
}

std::optional<std::string> CQtUserPrompt::ChooseSaveFile(const FileChoice& choice) {
  QFileDialog dlg(owner_);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile lets the user type the name of a file that does not exist yet.
  dlg.setFileMode(QFileDialog::AnyFile);
  Prepare(dlg, choice);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

std::string CQtUserPrompt::BrowseForFolder(const std::string& title, const std::string& initialFolder) {
  // Qt returns an empty string when the user cancels, and that is passed on, so callers must test
  // for it.
  return QFileDialog::getExistingDirectory(owner_, Q(title), Q(initialFolder)).toStdString();
}

std::optional<SceneNameAnswer> CQtUserPrompt::AskSceneName(const std::string& root,
                                                           const std::string& currentName) {
  // Passes this prompt on, so messages of the name check appear through ShowMessage with the same
  // owner.
  CSceneNameDlg dlg(root, currentName, *this, owner_);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  SceneNameAnswer answer;
  answer.option = dlg.Option();
  // The new name is filled in only for option 1; with option 0 it stays as SceneNameAnswer
  // initialises it.
  if (answer.option == 1) answer.newName = dlg.NewName();
  return answer;
}

MsgAnswer CQtUserPrompt::AskSaveChanges(const std::string& text) {
  return ShowMessage(text, MsgIcon::Exclamation, MsgButtons::YesNoCancel);
}


void CQtUserPrompt::BeginBusy() {
  // Qt keeps override cursors on a stack, so each BeginBusy needs its own EndBusy before the
  // earlier cursor returns.
  ++busyDepth_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtUserPrompt::EndBusy() {
  // An EndBusy without a matching BeginBusy is ignored, so it cannot pop an override cursor that
  // other code has set.
  if (busyDepth_ == 0) return;
  --busyDepth_;
  QApplication::restoreOverrideCursor();
}

}  // namespace pelio
