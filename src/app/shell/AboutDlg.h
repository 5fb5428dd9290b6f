#pragma once
// The About box: program icon, name, version line and OK.
#include <QDialog>
#include <string>

class QLabel;

namespace pelio {

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  QString VersionLine() const;

  // The base line, a blank and the product version in parentheses with every ", " made
  // a "." ("1, 0, 0, 13" gives "版本 1.0 (1.0.0.13)"); the base alone without a version.
  static std::string FormatVersionLine(std::string_view base, std::string_view productVersion);

 private:
  QLabel* version_;
};

}  // namespace pelio
