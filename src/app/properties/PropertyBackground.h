#pragma once
// The background page: its sound, the minimum and current size of the design area, the
// six chat colours and the switch that shows sample chat lines in them.
#include <array>
#include <memory>

#include "properties/PropertyDlg.h"

namespace Ui {
class CPropertyBackground;
}

namespace pelio {

class CBackground;
class CColorCombo;
class CSoundControls;

class CPropertyBackground : public CPropertyDlg {
  Q_OBJECT
 public:
  CPropertyBackground(CPelioSceneDoc& doc, QWidget* parent);
  ~CPropertyBackground() override;
  const Ui::CPropertyBackground& Form() const { return *ui_; }
  // The colour combos in the page's order (background, friend, self, message, system
  // message with request, ordinary system message).
  const std::array<CColorCombo*, 6>& ColorCombos() const { return combos_; }

  // While the design area is dragged on the canvas: its size, nothing committed.
  void ShowDraggedSize(int width, int height);

 protected:
  void Load() override;
  void CommitEdit(QLineEdit* edit) override;

 private:
  CBackground* Target() const;
  void ChooseColor(size_t index);

  std::unique_ptr<Ui::CPropertyBackground> ui_;
  std::array<CColorCombo*, 6> combos_{};
  CSoundControls* sound_;
};

}  // namespace pelio
