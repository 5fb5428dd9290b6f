#include "shell/FlatButton.h"

#include <QAction>
#include <QBitmap>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QUrl>

namespace pelio {

namespace {

QPixmap Masked(const QPixmap& p, QColor transparent) {
  if (p.isNull()) return p;
  QPixmap out = p;
  out.setMask(p.createMaskFromColor(transparent, Qt::MaskInColor));
  return out;
}

}  // namespace

CFlatButton::CFlatButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QToolButton::clicked, this, &CFlatButton::OnClicked);
}

void CFlatButton::SetPictures(const QPixmap& hover, const QPixmap& normal, QColor transparent) {
  hover_ = Masked(hover, transparent);
  normal_ = Masked(normal, transparent);
  if (!normal_.isNull()) setIconSize(normal_.deviceIndependentSize().toSize());
  UpdatePicture();
}

void CFlatButton::SetCheckStyle(bool check) {
  setCheckable(check);
}

void CFlatButton::SetPopupMenu(QMenu* menu, std::function<void(int)> onCommand) {
  menu_ = menu;
  onCommand_ = std::move(onCommand);
}

void CFlatButton::SetUrl(const std::string& url) {
  url_ = url.substr(0, 259);
}

void CFlatButton::SetTip(const QString& text) {
  // Rich text lets the tooltip wrap instead of running across the screen.
  setToolTip(text.isEmpty()
                 ? QString()
                 : QStringLiteral("<div style='max-width:400px'>%1</div>").arg(text.toHtmlEscaped()));
}

void CFlatButton::enterEvent(QEnterEvent* e) {
  hovering_ = true;
  UpdatePicture();
  QToolButton::enterEvent(e);
}

void CFlatButton::leaveEvent(QEvent* e) {
  hovering_ = false;
  UpdatePicture();
  QToolButton::leaveEvent(e);
}

void CFlatButton::paintEvent(QPaintEvent* /*e*/) {
  // The border as the style draws a flat button (only while hot or pressed), then the
  // picture at its own size: a button as small as the picture leaves the style no room
  // for its margins, and a shrunken picture would blur.
  QStylePainter p(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.icon = QIcon();
  option.text.clear();
  p.drawComplexControl(QStyle::CC_ToolButton, option);
  if (icon().isNull()) return;
  const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
  QRect box(QPoint(), iconSize());
  box.moveCenter(rect().center());
  if (isDown() || isChecked()) box.translate(1, 1);
  p.drawPixmap(box.topLeft(), picture);
}

void CFlatButton::UpdatePicture() {
  const QPixmap& p = hovering_ && !hover_.isNull() ? hover_ : normal_;
  setIcon(p.isNull() ? QIcon() : QIcon(p));
}

void CFlatButton::OnClicked() {
  setFocus(Qt::MouseFocusReason);
  if (isCheckable()) return;  // Qt has toggled the ticked state already
  if (menu_) {
    QAction* chosen = menu_->exec(mapToGlobal(rect().bottomLeft()));
    if (chosen && onCommand_) onCommand_(chosen->data().toInt());
    return;
  }
  if (!url_.empty()) QDesktopServices::openUrl(QUrl(QString::fromStdString(url_)));
}

}  // namespace pelio
