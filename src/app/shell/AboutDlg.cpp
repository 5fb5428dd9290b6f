#include "shell/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "env/StringUtil.h"
#include "env/Version.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"

namespace pelio {

std::string CAboutDlg::FormatVersionLine(std::string_view base, std::string_view productVersion) {
  if (productVersion.empty()) return std::string(base);
  std::string v = FillIn(str::ShellAboutVersionFormat, productVersion);
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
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
  setWindowTitle(CCommandTable::ToQt(str::ShellAboutTitle));
  auto* layout = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32)
                                        : windowIcon().pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  layout->addWidget(icon);
  auto* texts = new QVBoxLayout;
  texts->addWidget(new QLabel(CCommandTable::ToQt(str::ShellAboutName), this));
  version_ =
      new QLabel(CCommandTable::ToQt(FormatVersionLine(str::ShellAboutVersion, GetVersionText())), this);
  version_->setObjectName(QStringLiteral("version"));
  texts->addWidget(version_);
  texts->addStretch();
  layout->addLayout(texts, 1);
  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  buttons->addButton(CCommandTable::ToQt(str::ShellOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

QString CAboutDlg::VersionLine() const {
  return version_->text();
}

}  // namespace pelio
