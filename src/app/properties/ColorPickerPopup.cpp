/*
 * Shows a grid of swatches in a pop-up window and reports the one picked by mouse or keyboard.
 * Open fills palette_, works out the highlight and the place on the screen, and must run before
 * hit testing or key moves can find a colour. Presses go through ColorAt and keys through
 * MoveHighlight, and both finish in Pick. Hiding the window empties palette_ again, so an empty
 * vector stands for a closed pop-up.
 */
#include "properties/ColorPickerPopup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "properties/ColorCombo.h"
#include "properties/ColorValue.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// Red, green, blue, row by row as the palette is laid out.
constexpr uint32_t kPaletteRgb[CColorPickerPopup::kColorCount] = {
    0xFF0000, 0xFFFF01, 0x01FF01, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0xE6E6E6, 0xDADADA, 0xCDCDCD,
    0xC0C0C0, 0xB5B5B5, 0xA8A8A8, 0x999999, 0x8D8D8D, 0x818181, 0xEE8123, 0xFFF100, 0x00A650, 0x00ADEF,
    0x2F3293, 0xED008C, 0x747474, 0x666666, 0x595959, 0x4B4B4B, 0x3E3E3E, 0x303030, 0x212121, 0x131313,
    0x060606, 0x000000, 0xF7987A, 0xFAAD81, 0xFDC68D, 0xFFF798, 0xC6DF9E, 0xA5D49E, 0x81CA9D, 0x7BCBC8,
    0x6DCEF8, 0x7AA6D7, 0x8293CB, 0x8781BF, 0xA287BE, 0xBE8CBD, 0xF59BC1, 0xF09A9D, 0xF16C4D, 0xF68D53,
    0xFBAF5B, 0xFFF467, 0xABD372, 0x7FC473, 0x39B778, 0x16BBB4, 0x00BFF3, 0x428CCB, 0x5673B7, 0x5E5CA7,
    0x855FA8, 0xA663AA, 0xEF6EA7, 0xF16C7D, 0xEE1D23, 0xF26520, 0xF7941D, 0xFFF000, 0x90C63D, 0x35B44D,
    0x00A650, 0x00A89E, 0x00AEEF, 0x0071BF, 0x0054A5, 0x2E3094, 0x652D92, 0x922A8D, 0xED008C, 0xEE105B,
    0x9D0A10, 0xA1410E, 0xA3610A, 0xACA000, 0x588528, 0x197B30, 0x007236, 0x00746B, 0x0076A4, 0x014A81,
    0x013370, 0x1C1364, 0x450E61, 0x620560, 0x9D005C, 0x9D0039, 0x780000, 0x7B2F00, 0x7D4900, 0x857B02,
    0x3D6617, 0x065F1F, 0x005825, 0x025951, 0x015B7E, 0x00365F, 0x002157, 0x0C004C, 0x30004A, 0x4C0048,
    0x7B0045, 0x7A0027, 0xC7AB99, 0x9A8574, 0x736258, 0x534842, 0x372F2C, 0xC69B6E, 0xA77C51, 0x8C623A,
    0x754B25, 0x623812};

// Rounds up so that a part-filled last row counts: (122 + 15) / 16 = 8 rows.
constexpr int kRows =
    (CColorPickerPopup::kColorCount + CColorPickerPopup::kColumns - 1) / CColorPickerPopup::kColumns;
// The swatch area inside the frame: every cell 12 pixels on, the last border included.
constexpr int kClientWidth = CColorPickerPopup::kColumns * CColorPickerPopup::kCell + 1;
// 8 * 12 + 1 = 97 pixels; with the 2-pixel frame on both sides this is the 101 that PaletteHeight
// returns. The width works the same way: 193 + 4 = kWidth.
constexpr int kClientHeight = kRows * CColorPickerPopup::kCell + 1;
constexpr int kButtonRow = 26;

// Each rectangle is 13 pixels wide and high but starts 12 after its neighbour, so adjacent
// swatches overlap in one border line. Swatch 17 is column 1, row 1 and covers 12 to 24 both ways.
// The index is not checked: Open also asks for the cell after the last swatch.
QRect SwatchRect(int i) {
  const int x = CColorPickerPopup::kCell * (i % CColorPickerPopup::kColumns);
  const int y = CColorPickerPopup::kCell * (i / CColorPickerPopup::kColumns);
  return QRect(x, y, CColorPickerPopup::kCell + 1, CColorPickerPopup::kCell + 1);
}

}  // namespace

const std::vector<uint32_t>& CColorPickerPopup::Palette() {
  static const std::vector<uint32_t> palette = [] {
    std::vector<uint32_t> out;
    // Swaps the red and blue bytes to get the model's order: 0xEE8123 becomes 0x2381EE.
    for (uint32_t rgb : kPaletteRgb) out.push_back((rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
    return out;
  }();
  return palette;
}

int CColorPickerPopup::PaletteHeight() {
  return (kRows - 1) * kCell + 17;
}

// Opens below the combo with left edges aligned, or above it when the bottom would pass the
// screen's. QRect::right and bottom name the last pixel inside, hence the + 1 terms. If the right
// side would stick out, the right edges are aligned instead: a combo from 1800 to 1899 on a screen
// ending at 1919 puts a 197-wide pop-up at 1900 - 197 = 1703. The left clamp comes last, so the
// left screen edge wins.
QPoint CColorPickerPopup::Placement(const QRect& combo, const QRect& screen, QSize size, bool* below) {
  QPoint at(combo.left(), combo.bottom() + 1);
  if (at.x() + size.width() > screen.right() + 1) at.setX(combo.right() + 1 - size.width());
  if (at.x() < screen.left()) at.setX(screen.left());
  const bool fitsBelow = at.y() + size.height() <= screen.bottom() + 1;
  if (!fitsBelow) at.setY(combo.top() - size.height());
  if (below) *below = fitsBelow;
  return at;
}

CColorPickerPopup::CColorPickerPopup(QWidget* parent) : QWidget(parent, Qt::Popup) {
  setFixedSize(kWidth, PaletteHeight() + kButtonRow);
  // Without tracking, move events would come only while a button is held, and mouseMoveEvent could
  // not notice the pointer leaving.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  more_ = new QPushButton(Q(str::PropsMoreColors), this);
  more_->setObjectName(QStringLiteral("MoreColors"));
  more_->setGeometry(kFrame + 2, PaletteHeight() + 1, kWidth - 2 * kFrame - 4, kButtonRow - 4);
  // The button takes no focus, so the arrow keys and Enter keep going to the pop-up after a click
  // on it.
  more_->setFocusPolicy(Qt::NoFocus);
  connect(more_, &QPushButton::clicked, this, [this] {
    close();
    emit MoreColorsWanted();
  });
}

void CColorPickerPopup::Open(CColorCombo* owner) {
  owner_ = owner;
  palette_ = Palette();
  const int count = static_cast<int>(palette_.size());
  // With 122 colours the next cell is column 10 of the last row, so this becomes 120 + 12 + 1 =
  // 133, and the last row's bottom becomes 84 + 12 + 1 = 97.
  nextCellRight_ = SwatchRect(count).right() + 1;
  lastRowBottom_ = SwatchRect(count - 1).bottom() + 1;
  // The first match wins, which matters because some colours occur twice: 0x00A650 is at 18 and
  // again at 70. A colour outside the palette highlights swatch 0.
  auto it = std::find(palette_.begin(), palette_.end(), owner ? owner->GetColor() : 0u);
  highlighted_ = it == palette_.end() ? 0 : static_cast<int>(it - palette_.begin());
  if (owner) {
    const QRect combo(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 15, 1 << 15);
    // A pop-up has no frame: its client rectangle is the place.
    setGeometry(QRect(Placement(combo, area, size(), &below_), size()));
  }
  show();
  raise();
  setFocus(Qt::PopupFocusReason);
}

std::optional<uint32_t> CColorPickerPopup::ColorAt(QPoint p) const {
  const int count = static_cast<int>(palette_.size());
  if (count == 0) return std::nullopt;
  // The outer pixels are the frame's.
  if (p.x() <= 0 || p.y() <= 0 || p.x() > kClientWidth - 1 || p.y() > kClientHeight - 1) return std::nullopt;
  // Rejects the unused cells at the end of a part-filled row. Taking 13 off the stored edges gives
  // that area's left and top border, here x > 120 and y > 84.
  if (count % kColumns != 0 && p.x() > nextCellRight_ - 13 && p.y() > lastRowBottom_ - 13)
    return std::nullopt;
  // Neighbouring swatches share a border on every twelfth line.
  if (p.x() % kCell == 0 || p.y() % kCell == 0) return std::nullopt;
  // Point (30, 17) is column 2, row 1, so index 18.
  const int index = (p.y() / kCell) * kColumns + p.x() / kCell;
  if (index >= count) return std::nullopt;
  return palette_[static_cast<size_t>(index)];
}

// The colour is passed by value because close() leads to hideEvent, which empties the vector it
// came from. Closing before the signal means the slots run with the pop-up already gone.
void CColorPickerPopup::Pick(uint32_t color) {
  close();
  emit Picked(color);
}

void CColorPickerPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  // A raised two-pixel frame, as the dialog frame of a small pop-up.
  p.setPen(palette().light().color());
  p.drawLine(0, 0, width() - 1, 0);
  p.drawLine(0, 0, 0, height() - 1);
  p.setPen(palette().shadow().color());
  p.drawLine(width() - 1, 0, width() - 1, height() - 1);
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  p.setPen(palette().mid().color());
  p.drawLine(width() - 2, 1, width() - 2, height() - 2);
  p.drawLine(1, height() - 2, width() - 2, height() - 2);
  // Shifts the origin inside the frame, the counterpart of ToClient, so that drawing and hit
  // testing share SwatchRect's coordinates.
  p.translate(kFrame, kFrame);
  for (size_t i = 0; i < palette_.size(); ++i) {
    const QRect r = SwatchRect(static_cast<int>(i));
    p.fillRect(r, Qt::black);
    p.fillRect(r.adjusted(1, 1, -1, -1), ToQColor(palette_[i]));
  }
  if (highlighted_ >= 0 && highlighted_ < static_cast<int>(palette_.size())) {
    const QRect r = SwatchRect(highlighted_);
    p.setPen(Qt::white);
    // drawRect paints one pixel beyond the given width and height, so these offsets put a white
    // ring on the outermost pixels of the coloured area and a black one just inside it. One of the
    // two stands out on light and on dark swatches.
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(2, 2, -3, -3));
  }
}

void CColorPickerPopup::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint pos = e->position().toPoint();
  // A Qt pop-up window also receives presses made outside it, so the position has to be tested.
  if (!rect().contains(pos)) {
    close();
    return;
  }
  if (std::optional<uint32_t> color = ColorAt(ToClient(pos))) Pick(*color);
}

void CColorPickerPopup::mouseMoveEvent(QMouseEvent* e) {
  if (!owner_) return;
  // The popup and its combo make one area; leaving it closes the popup.
  QRect area = geometry();
  const QRect combo(owner_->mapToGlobal(QPoint(0, 0)), owner_->size());
  // Stretches the area by the combo's height on the side where the combo lies, as Placement
  // reported it in below_. Otherwise the pointer resting on the combo would close the pop-up.
  if (below_)
    area.setTop(area.top() - combo.height());
  else
    area.setBottom(area.bottom() + combo.height());
  if (area.width() < combo.width()) area.setWidth(combo.width());
  if (!area.contains(e->globalPosition().toPoint())) close();
}

void CColorPickerPopup::MoveHighlight(int step) {
  const int target = highlighted_ + step;
  // A step that leaves the palette is ignored, not clamped: Down from 110 would be 126, so the
  // highlight stays. Left and Right run across row ends, from 16 to 15 for example.
  if (target >= 0 && target < static_cast<int>(palette_.size())) highlighted_ = target;
  update();
}

void CColorPickerPopup::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left:
      MoveHighlight(-1);
      break;
    case Qt::Key_Right:
      MoveHighlight(1);
      break;
    case Qt::Key_Up:
      MoveHighlight(-kColumns);
      break;
    case Qt::Key_Down:
      MoveHighlight(kColumns);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (highlighted_ >= 0 && highlighted_ < static_cast<int>(palette_.size()))
        Pick(palette_[static_cast<size_t>(highlighted_)]);
      break;
    case Qt::Key_Escape:
      close();
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  e->accept();
}

void CColorPickerPopup::hideEvent(QHideEvent* e) {
  // Runs however the window gets hidden, so each opening starts from a fresh copy made by Open.
  palette_.clear();
  QWidget::hideEvent(e);
}

}  // namespace pelio
