/*
 * Draws a combo box whose field is a colour swatch and routes its opening to a palette pop-up. A
 * left press or showPopup opens the picker; its Picked signal and the optional chooser both end in
 * OnPicked, which stores the colour and then emits ColorChanged.
 */
#include "properties/ColorCombo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "properties/ColorPickerPopup.h"
#include "properties/ColorValue.h"

namespace pelio {

CColorCombo::CColorCombo(QWidget* parent) : QComboBox(parent), picker_(new CColorPickerPopup(this)) {
  // One empty item gives the control its height; the swatch is drawn over it.
  addItem(QString());
  setFocusPolicy(Qt::StrongFocus);
  // Without a chooser OnMoreColors would do nothing, so the button stays hidden until
  // SetColorChooser installs one.
  picker_->MoreButton()->hide();
  connect(picker_, &CColorPickerPopup::Picked, this, &CColorCombo::OnPicked);
  connect(picker_, &CColorPickerPopup::MoreColorsWanted, this, &CColorCombo::OnMoreColors);
  setToolTip(HexText(color_));
}

void CColorCombo::SetColor(uint32_t color) {
  // Palette entries have a zero top byte, and the picker finds the current colour by plain
  // equality, so the top byte is dropped: 0xFF0000FF becomes 0x0000FF.
  color_ = color & 0xFFFFFF;
  setToolTip(HexText(color_));
  update();
}

void CColorCombo::SetColorChooser(std::function<std::optional<uint32_t>(uint32_t)> chooser) {
  chooser_ = std::move(chooser);
  picker_->MoreButton()->setVisible(static_cast<bool>(chooser_));
}

void CColorCombo::showPopup() {
  if (!isEnabled()) return;
  picker_->Open(this);
}

void CColorCombo::hidePopup() {
  picker_->close();
}

void CColorCombo::mousePressEvent(QMouseEvent* e) {
  // The list never drops down: the palette takes its place.
  if (e->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    showPopup();
    e->accept();
    return;
  }
  QComboBox::mousePressEvent(e);
}

void CColorCombo::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  opt.currentText.clear();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  const QRect swatch = field.adjusted(1, 1, -1, -1);
  p.fillRect(swatch, ToQColor(color_));
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = swatch;
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

void CColorCombo::OnPicked(uint32_t color) {
  SetColor(color);
  emit ColorChanged();
}

void CColorCombo::OnMoreColors() {
  if (!chooser_) return;
  // An empty result means nothing was chosen: the colour stays and no signal goes out.
  if (std::optional<uint32_t> chosen = chooser_(color_)) OnPicked(*chosen);
}

}  // namespace pelio
