#pragma once
// The scene-name-exists dialog: delete the existing scene, or generate under a new name,
// which is checked before the dialog may close.
#include <QDialog>
#include <string>

#include "env/UserPrompt.h"

class QLineEdit;
class QRadioButton;

namespace pelio {

class CSceneNameDlg : public QDialog {
  Q_OBJECT
 public:
  // Messages of the name check go through prompt.
  CSceneNameDlg(const std::string& root, const std::string& sceneName, IUserPrompt& prompt,
                QWidget* parent = nullptr);
  ~CSceneNameDlg() override;

  // 0 = delete the existing scene, 1 = use the new name.
  int Option() const;
  void SetOption(int option);
  std::string NewName() const;
  void SetNewNameText(const QString& text);
  QLineEdit* NameEdit() const { return edit_; }

  // The OK checks: true when the dialog may close.
  bool TryAccept();
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string root_;
  IUserPrompt& prompt_;
  QRadioButton* deleteOption_;
  QRadioButton* renameOption_;
  QLineEdit* edit_;
};

}  // namespace pelio
