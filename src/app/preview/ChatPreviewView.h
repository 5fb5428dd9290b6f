#pragma once
// The chat window's client area in the preview: it paints the client's picture of the
// session's state at its own size, and says when that size changes.
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

namespace pelio {

class CChatPreviewSession;
namespace render {
class CScenePictures;
}

class CChatPreviewView : public QWidget {
  Q_OBJECT
 public:
  CChatPreviewView(const CChatPreviewSession& session, const render::CScenePictures& pictures,
                   QWidget* parent = nullptr);

  // Milliseconds since the action started, for the frames of animated pictures.
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
  // Shown instead of the scene while it cannot be played.
  void SetMessage(const std::string& message);
  // The picture as it would be painted now.
  QImage Picture() const;

 signals:
  void Resized(int width, int height);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DrawInto(QImage& window) const;

  const CChatPreviewSession& session_;
  const render::CScenePictures& pictures_;
  std::function<double()> clock_;
  QString message_;
  QImage buffer_;  // kept between paints: a step allocates nothing
};

}  // namespace pelio
