/*
 * Draws a small diagram of an image in its window, with the four edge distances as numbers on
 * lines. SetImage and Show compute the rectangle and window size to display and keep them in
 * shown_, windowWidth_ and windowHeight_; painting reads those and never writes to the model. The
 * converted picture is cached until the element changes or ForgetPicture is called.
 */
#include "properties/CoordinateView.h"

#include <QPainter>

#include "document/PropertyRules.h"
#include "imaging/GdipImage.h"
#include "model/ImageElement.h"
#include "model/SceneHost.h"
#include "model/SceneImage.h"
#include "shell/CanvasFont.h"
#include "shell/PictureImage.h"

namespace pelio {

CCoordinateView::CCoordinateView(QWidget* parent) : QFrame(parent) {
  setMinimumSize(120, 120);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CCoordinateView::SetImage(CSceneImage* image) {
  image_ = image;
  if (image_)
    Show(image_->GetRect(), 0, 0);
  else
    update();
}

void CCoordinateView::ForgetPicture() {
  // Picture() compares element pointers, and a reload can leave the pointer the same, so the key
  // is cleared to force a new conversion.
  pictureOf_ = nullptr;
  picture_ = QImage();
  update();
}

void CCoordinateView::Show(const Rect& rect, int width, int height) {
  const ISceneHost* doc = image_ ? image_->GetHost() : nullptr;
  const int w0 = doc ? doc->GetDesignWidth() : 0;
  const int h0 = doc ? doc->GetDesignHeight() : 0;
  // Width and height fall back separately, so a caller may replace just one of them. Without an
  // image or host the fallback is 0.
  windowWidth_ = width == 0 ? w0 : width;
  windowHeight_ = height == 0 ? h0 : height;
  shown_ = rect;
  if (image_) {
    const WindowFollow follow{image_->IsHoriStretch(), image_->GetHoriAnchor(), image_->IsVertStretch(),
                              image_->GetVertAnchor()};
    shown_ = RectInWindow(rect, follow, w0, h0, windowWidth_, windowHeight_);
  }
  // Paints at once instead of queuing like update(), so the diagram keeps up with a drag.
  repaint();
}

CCoordinateView::Fixed CCoordinateView::FixedEdges() const {
  if (!image_) return {false, false, false, false};
  const bool hs = image_->IsHoriStretch(), vs = image_->IsVertStretch();
  const int ha = image_->GetHoriAnchor(), va = image_->GetVertAnchor();
  // A stretched axis keeps both its distances; otherwise anchor 0 keeps the left or top one,
  // anchor 1 the right or bottom one, and other values neither.
  return {hs || ha == 0, vs || va == 0, hs || ha == 1, vs || va == 1};
}

QRect CCoordinateView::PictureBox(QSize client) const {
  // At least 1, so that the divisions below cannot be by zero.
  const int iw = std::max(1, image_ ? image_->GetWidth() : 1);
  const int ih = std::max(1, image_ ? image_->GetHeight() : 1);
  if (iw > ih) {
    // The longer side gets a third of the client area and the other follows the image's
    // proportions. A 200 x 100 image in 150 x 150 gives a box 50 wide and 25 high at (50, 62).
    // Square images take the branch below.
    const int bw = client.width() / 3;
    const int bh = ih * bw / iw;
    return QRect(bw, (client.height() - bh) / 2, bw, bh);
  }
  const int bh = client.height() / 3;
  const int bw = iw * bh / ih;
  return QRect((client.width() - bw) / 2, bh, bw, bh);
}

const QImage& CCoordinateView::Picture() {
  const CImageElement* element = image_ ? image_->GetElement() : nullptr;
  // The stored pointer is only compared, never followed. A null element also ends up here after a
  // real one and clears the old picture.
  if (element != pictureOf_) {
    pictureOf_ = element;
    const CGdipImage* picture = element ? element->GetPicture() : nullptr;
    picture_ = picture ? PictureToQImage(*picture) : QImage();
  }
  return picture_;
}

void CCoordinateView::DrawLabel(QPainter& p, QPoint from, QPoint to, int value, bool fixed) const {
  QFont font = CanvasFont();
  font.setBold(fixed);
  p.setFont(font);
  const QColor colour = fixed ? QColor(0, 0, 255) : QColor(Qt::black);
  p.setPen(Qt::black);
  p.drawLine(from, to);
  // The number interrupts the line: drawn on an opaque background, centred on it.
  const QString text = QString::number(value);
  const QFontMetrics fm(font);
  const QSize size(fm.horizontalAdvance(text) + 2, fm.height());
  const QPoint centre((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
  const QRect box(centre - QPoint(size.width() / 2, size.height() / 2), size);
  p.fillRect(box, Qt::white);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

void CCoordinateView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect client = rect();
  p.fillRect(client, Qt::white);
  p.setPen(Qt::black);
  p.drawRect(client.adjusted(0, 0, -1, -1));
  if (!image_) return;
  const QRect box = PictureBox(client.size());
  const QImage& picture = Picture();
  if (!picture.isNull()) p.drawImage(box, picture);
  p.setPen(Qt::black);
  // The outline lies one pixel outside the box on each side, so it does not cover the picture.
  p.drawRect(box.adjusted(-1, -1, 0, 0));
  const Fixed fixed = FixedEdges();
  const int midY = box.top() + box.height() / 2;
  const int midX = box.left() + box.width() / 2;
  DrawLabel(p, QPoint(client.left(), midY), QPoint(box.left() - 1, midY), shown_.left, fixed.left);
  DrawLabel(p, QPoint(midX, client.top()), QPoint(midX, box.top() - 1), shown_.top, fixed.top);
  // Right and bottom distances are measured from the far window edge: window width 400 and right
  // edge 250 show 150. An image reaching past the window gives a negative number.
  DrawLabel(p, QPoint(box.right() + 1, midY), QPoint(client.right(), midY), windowWidth_ - shown_.right,
            fixed.right);
  DrawLabel(p, QPoint(midX, box.bottom() + 1), QPoint(midX, client.bottom()), windowHeight_ - shown_.bottom,
            fixed.bottom);
}

}  // namespace pelio
