#pragma once
// The start-up choice: create a new project or open one, and "do not show again", which
// is stored in the settings as soon as the box is clicked.
#include <QDialog>
#include <functional>

class QCheckBox;
class QRadioButton;

namespace pelio {

class CStartupDlg : public QDialog {
  Q_OBJECT
 public:
  // storeShowStartup receives the new ShowStartup value on every click of the box.
  CStartupDlg(std::function<void(bool)> storeShowStartup, QWidget* parent = nullptr);

  // 0 = new project, 1 = open a project.
  int Choice() const;
  void SetChoice(int choice);
  QCheckBox* DontShowBox() const { return dontShow_; }

  // Shown unless turned off or a project is already open (also one from the command line).
  static bool ShouldShow(bool showStartupSetting, bool projectOpen, bool projectOnCommandLine);

 private:
  std::function<void(bool)> store_;
  QRadioButton* newProject_;
  QRadioButton* openProject_;
  QCheckBox* dontShow_;
};

}  // namespace pelio
