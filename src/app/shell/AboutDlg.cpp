/*
 * Builds the About box from labels laid out as icon, texts and a column with the OK button. The
 * version shown is filled in once, in the constructor, and VersionLine reads it back from its
 * label. FormatVersionLine is static and stands apart: the constructor does not use it.
 */
#include "shell/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "env/StringUtil.h"
#include "env/Version.h"
#include "res/Strings.h"
#include "shell/AppIcon.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

std::string CAboutDlg::FormatVersionLine(std::string_view base, std::string_view productVersion) {
  if (productVersion.empty()) return std::string(base);
  std::string v = FillIn(str::ShellAboutVersionFormat, productVersion);
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    // The dot stands for both characters, and the extra step of i passes over the blank: "1, 0"
    // comes out as "1.0". A comma without a blank after it is copied as it is.
    if (v.compare(i, 2, ", ") == 0) {
      out += '.';
      ++i;
    } else {
      out += v[i];
    }
  }
  return std::string(base) + " " + out;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(str::ShellAboutTitle));
  auto* layout = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(ApplicationIcon().pixmap(64, 64));
  icon->setObjectName(QStringLiteral("icon"));
  icon->setAlignment(Qt::AlignTop);
  layout->addWidget(icon);
  auto* texts = new QVBoxLayout;
  texts->addWidget(new QLabel(Q(str::ShellAboutName), this));
  // One version, the one the build gives, and the Qt the program runs on.
  version_ = new QLabel(Q(FillIn(str::ShellAboutVersionNumber, GetVersionText())), this);
  version_->setObjectName(QStringLiteral("version"));
  texts->addWidget(version_);
  auto* qt = new QLabel(Q(FillIn(str::ShellAboutQtVersion, qVersion())), this);
  qt->setObjectName(QStringLiteral("qt"));
  texts->addWidget(qt);
  auto* licence = new QLabel(Q(str::ShellAboutLicence), this);
  licence->setObjectName(QStringLiteral("licence"));
  licence->setWordWrap(true);
  texts->addWidget(licence);
  // The stretch takes up spare height, so the labels stay together at the top.
  texts->addStretch();
  layout->addLayout(texts, 1);
  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  // As the default button, OK also answers Enter.
  buttons->addButton(Q(str::ShellOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(400);
}

QString CAboutDlg::VersionLine() const {
  return version_->text();
}

}  // namespace pelio
