#pragma once
// The scene page: the scene's name and its author's name, mail address and homepage.
#include <memory>

#include "properties/PropertyDlg.h"

namespace Ui {
class CPropertyScene;
}

namespace pelio {

class CPropertyScene : public CPropertyDlg {
  Q_OBJECT
 public:
  CPropertyScene(CPelioSceneDoc& doc, QWidget* parent);
  ~CPropertyScene() override;
  const Ui::CPropertyScene& Form() const { return *ui_; }

 protected:
  void Load() override;
  void CommitEdit(QLineEdit* edit) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::unique_ptr<Ui::CPropertyScene> ui_;
};

}  // namespace pelio
