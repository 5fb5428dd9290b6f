/*
 * Draws either the session's scene or a centred message into an image of the widget's size.
 * paintEvent and Picture share DrawInto, so a saved picture is made the same way as the one on
 * screen. The scene needs a loaded session and an empty message; otherwise the window colour and
 * the message text are drawn.
 */
#include "preview/ChatPreviewView.h"

#include <QPainter>
#include <QResizeEvent>

#include "generation/player/ChatPreviewSession.h"
#include "render/ScenePictures.h"
#include "render/SceneRenderer.h"

namespace pelio {

CChatPreviewView::CChatPreviewView(const CChatPreviewSession& session, const render::CScenePictures& pictures,
                                   QWidget* parent)
    : QWidget(parent), session_(session), pictures_(pictures) {
  // Qt then skips erasing the background, which works because a paint copies an image as large as
  // the widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CChatPreviewView::SetMessage(const std::string& message) {
  const QString text = QString::fromStdString(message);
  if (text == message_) return;
  message_ = text;
  update();
}

void CChatPreviewView::DrawInto(QImage& window) const {
  if (session_.IsLoaded() && message_.isEmpty()) {
    render::DrawClientPicture(window, session_.Images(), session_.BackColor(), pictures_,
                              clock_ ? clock_() : 0);
    return;
  }
  window.fill(palette().color(QPalette::Window));
  QPainter painter(&window);
  painter.drawText(window.rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message_);
}

QImage CChatPreviewView::Picture() const {
  QImage window(size(), render::kWindowFormat);
  if (!window.isNull()) DrawInto(window);
  return window;
}

void CChatPreviewView::paintEvent(QPaintEvent*) {
  // Reallocated only when the size changes. An empty size gives a null image, which cannot be
  // painted on, so the paint ends there.
  if (buffer_.size() != size()) buffer_ = QImage(size(), render::kWindowFormat);
  if (buffer_.isNull()) return;
  DrawInto(buffer_);
  QPainter painter(this);
  painter.drawImage(0, 0, buffer_);
}

void CChatPreviewView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized(width(), height());
}

}  // namespace pelio
