#pragma once
// The action page: name, sound (own or the background's, looped or not), looping of the
// animation, the time-unit interval, and the preview switch.
#include <memory>

#include "properties/PropertyDlg.h"

namespace Ui {
class CPropertyAction;
}

namespace pelio {

class CAction;
class CSoundControls;

class CPropertyAction : public CPropertyDlg {
  Q_OBJECT
 public:
  CPropertyAction(CPelioSceneDoc& doc, QWidget* parent);
  ~CPropertyAction() override;
  const Ui::CPropertyAction& Form() const { return *ui_; }

 protected:
  void Load() override;
  void CommitEdit(QLineEdit* edit) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  CAction* Target() const;
  void StepInterval(int delta);

  std::unique_ptr<Ui::CPropertyAction> ui_;
  CSoundControls* sound_;
};

}  // namespace pelio
