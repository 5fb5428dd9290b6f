#pragma once
// The palette that a colour combo opens instead of a list: 122 swatches, 16 to a row,
// sharing their one-pixel black borders, and a button for any other colour below them.
// A press on a swatch picks its palette value; a press on a border or an empty cell does
// nothing; a press outside, or the pointer leaving the popup and its combo, closes it.
// The arrow keys move a highlighted swatch, Enter picks it, Escape closes.
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;

namespace pelio {

class CColorCombo;

class CColorPickerPopup : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = 16;
  static constexpr int kCell = 12;
  static constexpr int kFrame = 2;
  static constexpr int kWidth = 197;
  static constexpr int kColorCount = 122;
  // The palette as 0x00BBGGRR values, in order.
  static const std::vector<uint32_t>& Palette();
  // Height of the swatch part with its frame: (rows - 1) * 12 + 17.
  static int PaletteHeight();
  // Where a popup of size opens for a combo at comboRect (screen coordinates) on a screen
  // of rectangle screen; below reports whether it opens below the combo.
  static QPoint Placement(const QRect& comboRect, const QRect& screen, QSize size, bool* below = nullptr);

  explicit CColorPickerPopup(QWidget* parent = nullptr);

  // Opens for owner at its place on the screen, the owner's colour highlighted.
  void Open(CColorCombo* owner);
  // The colour a press at p (client coordinates of the swatch area) picks, or none.
  std::optional<uint32_t> ColorAt(QPoint p) const;
  int Highlighted() const { return highlighted_; }
  QPushButton* MoreButton() const { return more_; }
  // The palette exists only while the popup is open.
  bool HasPalette() const { return !palette_.empty(); }

 signals:
  void Picked(uint32_t color);
  void MoreColorsWanted();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  QPoint ToClient(QPoint widgetPos) const { return widgetPos - QPoint(kFrame, kFrame); }
  void Pick(uint32_t color);
  void MoveHighlight(int step);

  CColorCombo* owner_ = nullptr;
  std::vector<uint32_t> palette_;
  // Right edge of the cell after the last swatch and bottom of the last row.
  int nextCellRight_ = 0;
  int lastRowBottom_ = 0;
  int highlighted_ = 0;
  bool below_ = true;
  QPushButton* more_;
};

}  // namespace pelio
