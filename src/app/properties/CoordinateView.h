#pragma once
// The image inside the chat window: the picture in a box with its distances to the four
// window edges, the distances that stay fixed when the window is resized drawn bold and
// blue. It can show the image inside a window of another size (a design area being
// dragged) or at another rectangle (an image being dragged), without touching the model.
#include <QFrame>
#include <QImage>

#include "env/Geometry.h"

namespace pelio {

class CSceneImage;
class CImageElement;

class CCoordinateView : public QFrame {
  Q_OBJECT
 public:
  explicit CCoordinateView(QWidget* parent = nullptr);

  // The image and its design rectangle at the current time; none shows an empty frame.
  void SetImage(CSceneImage* image);
  CSceneImage* Image() const { return image_; }
  // The element's picture was reloaded: it is converted again at the next paint.
  void ForgetPicture();
  // Shows rect inside a window of width x height (0: the designer's size).
  void Show(const Rect& rect, int width, int height);

  // What is drawn, in design-area pixels: the rectangle after the resize rule and the
  // window it sits in.
  Rect ShownRect() const { return shown_; }
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  // Which of the left, top, right and bottom distances stay fixed.
  struct Fixed {
    bool left, top, right, bottom;
  };
  Fixed FixedEdges() const;
  // The picture box inside a client area of the given size (integer thirds, centred).
  QRect PictureBox(QSize client) const;

  QSize sizeHint() const override { return QSize(150, 150); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void DrawLabel(QPainter& p, QPoint from, QPoint to, int value, bool fixed) const;
  const QImage& Picture();

  CSceneImage* image_ = nullptr;
  Rect shown_;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  const CImageElement* pictureOf_ = nullptr;
  QImage picture_;
};

}  // namespace pelio
