/*
 * Runs the scene check once, in the constructor, and shows each finding as a row. Rows are added
 * in the order of findings_, so a row number is also an index into that vector, and ActivateRow
 * depends on this. Activating a row selects the finding's object in the document and closes the
 * dialog as accepted; the close button rejects it.
 */
#include "shell/SceneCheckDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "document/PelioSceneDoc.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// A note, or a value outside the enum, ends up at the last return; KindIcon works the same way.
QString KindText(FindingSeverity severity) {
  switch (severity) {
    case FindingSeverity::Error:
      return Q(str::CheckKindError);
    case FindingSeverity::Warning:
      return Q(str::CheckKindWarning);
    case FindingSeverity::Note:
      break;
  }
  return Q(str::CheckKindNote);
}

QIcon KindIcon(const QStyle* style, FindingSeverity severity) {
  switch (severity) {
    case FindingSeverity::Error:
      return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case FindingSeverity::Warning:
      return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case FindingSeverity::Note:
      break;
  }
  return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

}  // namespace

CSceneCheckDlg::CSceneCheckDlg(CPelioSceneDoc& doc, QWidget* parent)
    : QDialog(parent), doc_(doc), findings_(CheckScene(doc)) {
  setWindowTitle(Q(str::CheckDialogTitle));
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({Q(str::CheckColumnKind), Q(str::CheckColumnMessage)});
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->setWordWrap(true);
  // Sorting or filtering the list would break the match between rows and findings_.
  for (const SceneFinding& f : findings_) {
    auto* item = new QTreeWidgetItem(list_, {KindText(f.severity), Q(f.message)});
    item->setIcon(0, KindIcon(style(), f.severity));
    // The tooltip repeats the message, so it can be read in full when the column is too narrow.
    item->setToolTip(1, item->text(1));
  }
  if (findings_.empty()) {
    auto* item = new QTreeWidgetItem(list_, {QString(), Q(str::CheckNone)});
    // The "nothing found" row can't be selected. It has no finding behind it, so activating it
    // does nothing: row 0 fails the range test in ActivateRow.
    item->setFlags(Qt::ItemIsEnabled);
  }
  // Enter activates; a double-click does too, whatever the style says about activation.
  auto activate = [this](QTreeWidgetItem* item, int) {
    // One double-click can raise both signals. The first closes the dialog, so the visibility test
    // stops the second from selecting and accepting again.
    if (isVisible()) ActivateRow(list_->indexOfTopLevelItem(item));
  };
  connect(list_, &QTreeWidget::itemActivated, this, activate);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, activate);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(str::CheckClose), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(560, 320);
}

void CSceneCheckDlg::ActivateRow(int row) {
  if (row < 0 || row >= static_cast<int>(findings_.size())) return;
  // The document is changed before accept(), so the selection is in place when the caller's exec()
  // returns.
  SelectFindingObject(doc_, findings_[static_cast<size_t>(row)]);
  accept();
}

}  // namespace pelio
