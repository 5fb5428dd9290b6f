#pragma once
// A drop-down control that shows only a swatch of its colour and opens the palette
// pop-up instead of a list. Only a pick (from the palette or the colour dialog behind its
// "other colours" button) tells the owner, through ColorChanged; SetColor is silent.
#include <QComboBox>
#include <cstdint>
#include <functional>
#include <optional>

namespace pelio {

class CColorPickerPopup;

class CColorCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CColorCombo(QWidget* parent = nullptr);

  // 0x00BBGGRR; white at first.
  void SetColor(uint32_t color);
  uint32_t GetColor() const { return color_; }
  CColorPickerPopup* Picker() const { return picker_; }
  // Asks for any colour, starting at the current one; without it the palette's button
  // is hidden.
  void SetColorChooser(std::function<std::optional<uint32_t>(uint32_t)> chooser);

  void showPopup() override;
  void hidePopup() override;

 signals:
  void ColorChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void OnPicked(uint32_t color);
  void OnMoreColors();

  uint32_t color_ = 0xFFFFFF;
  CColorPickerPopup* picker_;
  std::function<std::optional<uint32_t>(uint32_t)> chooser_;
};

}  // namespace pelio
