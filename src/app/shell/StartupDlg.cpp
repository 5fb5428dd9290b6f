/*
 * Builds a dialog with two radio buttons, a tick box, OK and Cancel. The buttons only set the
 * dialog's result; the caller reads Choice afterwards. The tick box reports through the callback
 * on each click, so a cancelled dialog may already have changed the setting.
 */
#include "shell/StartupDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

CStartupDlg::CStartupDlg(std::function<void(bool)> storeShowStartup, QWidget* parent)
    : QDialog(parent), store_(std::move(storeShowStartup)) {
  setWindowTitle(Q(str::AppTitle));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(Q(str::ShellStartupGroup), this);
  auto* inner = new QVBoxLayout(group);
  newProject_ = new QRadioButton(Q(str::ShellStartupNew), group);
  openProject_ = new QRadioButton(Q(str::ShellStartupOpen), group);
  inner->addWidget(newProject_);
  inner->addWidget(openProject_);
  // Radio buttons in one group exclude each other; checking one from the start means Choice has an
  // answer before the first click.
  newProject_->setChecked(true);
  layout->addWidget(group);
  auto* bottom = new QHBoxLayout;
  dontShow_ = new QCheckBox(Q(str::ShellStartupDontShow), this);
  bottom->addWidget(dontShow_);
  bottom->addStretch();
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(str::ShellOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Q(str::ShellCancel), QDialogButtonBox::RejectRole);
  bottom->addWidget(buttons);
  layout->addLayout(bottom);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Stored at once, whichever button closes the dialog later.
  connect(dontShow_, &QCheckBox::clicked, this, [this](bool ticked) {
    // The box means "do not show" and the setting means "show", so ticking stores false. An empty
    // callback is skipped.
    if (store_) store_(!ticked);
  });
}

int CStartupDlg::Choice() const {
  return openProject_->isChecked() ? 1 : 0;
}

// Values other than 1 select the new project.
void CStartupDlg::SetChoice(int choice) {
  (choice == 1 ? openProject_ : newProject_)->setChecked(true);
}

bool CStartupDlg::ShouldShow(bool showStartupSetting, bool projectOpen, bool projectOnCommandLine) {
  return showStartupSetting && !projectOpen && !projectOnCommandLine;
}

}  // namespace pelio
