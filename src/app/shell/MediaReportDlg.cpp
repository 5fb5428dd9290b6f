/*
 * Lists media that were found elsewhere or are still missing, and lets the user pick a file for
 * each missing one through the prompt. The rows carry the written path and a missing flag as item
 * data, which the handlers read back instead of the visible text. Picks gather in a map keyed by
 * written path. Each closing button sets the outcome before it ends the dialog, so the caller
 * reads the outcome and the map afterwards.
 */
#include "shell/MediaReportDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "res/Strings.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

constexpr int kWrittenRole = Qt::UserRole + 1;
// Set on missing rows alone; for the others data() gives an invalid QVariant, which toBool() reads
// as false.
constexpr int kMissingRole = Qt::UserRole + 2;

}  // namespace

CMediaReportDlg::CMediaReportDlg(const MediaReport& report, const std::string& projectTitle, IUserPrompt& prompt,
                                 QWidget* parent)
    : QDialog(parent), prompt_(prompt) {
  setWindowTitle(Q(str::MediaReportTitle));
  auto* intro = new QLabel(Q(FillIn(str::MediaReportIntro, projectTitle)), this);
  intro->setWordWrap(true);
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({Q(str::MediaColumnState), Q(str::MediaColumnWritten), Q(str::MediaColumnNow)});
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  for (const RelocatedMedia& moved : report.relocated) {
    auto* item = new QTreeWidgetItem(list_, {Q(str::MediaFound), Q(moved.written), Q(moved.found)});
    item->setData(0, kWrittenRole, Q(moved.written));
  }
  for (const std::string& missing : report.missing) {
    auto* item = new QTreeWidgetItem(list_, {Q(str::MediaMissing), Q(missing), QString()});
    item->setData(0, kWrittenRole, Q(missing));
    item->setData(0, kMissingRole, true);
  }

  auto* buttons = new QDialogButtonBox(this);
  locate_ = buttons->addButton(Q(str::MediaLocate), QDialogButtonBox::ActionRole);
  QPushButton* askEach = buttons->addButton(Q(str::MediaAskEach), QDialogButtonBox::ActionRole);
  QPushButton* skipAll = buttons->addButton(Q(str::MediaSkipAll), QDialogButtonBox::RejectRole);
  QPushButton* ok = buttons->addButton(Q(str::MediaReopen), QDialogButtonBox::AcceptRole);
  // With nothing missing there is nothing to ask about or skip, so just the disabled locate button
  // and the default button stay.
  askEach->setVisible(!report.missing.empty());
  skipAll->setVisible(!report.missing.empty());
  ok->setDefault(true);
  connect(locate_, &QPushButton::clicked, this, &CMediaReportDlg::LocateSelected);
  connect(askEach, &QPushButton::clicked, this, &CMediaReportDlg::AskEach);
  connect(skipAll, &QPushButton::clicked, this, &CMediaReportDlg::SkipAll);
  connect(ok, &QPushButton::clicked, this, &CMediaReportDlg::Confirm);
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { LocateSelected(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(640, 300);
  // Starts on the first missing row. The relocated rows come first, so with two of them and one
  // missing file, index 2 is selected.
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    if (list_->topLevelItem(i)->data(0, kMissingRole).toBool()) {
      list_->setCurrentItem(list_->topLevelItem(i), 0, QItemSelectionModel::ClearAndSelect);
      break;
    }
  }
  // Needed even after the loop: with no missing row it selects nothing, and the button state must
  // still be set.
  UpdateButtons();
}

void CMediaReportDlg::UpdateButtons() {
  const QTreeWidgetItem* item = list_->currentItem();
  locate_->setEnabled(item && item->data(0, kMissingRole).toBool());
}

void CMediaReportDlg::LocateSelected() {
  QTreeWidgetItem* item = list_->currentItem();
  // A double click gets here on any row, even while the button is disabled, so the flag is tested
  // again.
  if (!item || !item->data(0, kMissingRole).toBool()) return;
  const std::string written = item->data(0, kWrittenRole).toString().toStdString();
  FileChoice choice;
  choice.title = FillIn(str::MediaLocateTitle, written);
  choice.filter = std::string(str::MediaFileFilter);
  choice.initialName = FileNameOf(written);
  choice.mustExist = true;
  const std::optional<std::string> path = prompt_.ChooseOpenFile(choice);
  // Cancelling leaves the row and an earlier pick for it as they were.
  if (!path || path->empty()) return;
  // The missing flag stays set, so a row already located can be picked again; the new file
  // replaces the old one under the same key.
  located_[written] = *path;
  item->setText(0, Q(str::MediaFound));
  item->setText(2, Q(*path));
}

void CMediaReportDlg::SkipAll() {
  outcome_ = Outcome::Keep;
  reject();
}

void CMediaReportDlg::AskEach() {
  outcome_ = Outcome::AskEach;
  accept();
}

void CMediaReportDlg::Confirm() {
  // With no file picked a second read would gain nothing, so the project is kept as it is, even if
  // the list has relocated rows.
  outcome_ = located_.empty() ? Outcome::Keep : Outcome::Reopen;
  accept();
}

}  // namespace pelio
