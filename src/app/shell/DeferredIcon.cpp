#include "shell/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <memory>
#include <optional>

namespace pelio {

namespace {

// The built icons are shared by every copy of the engine, as QIcon shares its own.
struct DeferredState {
  DeferredPictures pictures;
  std::optional<QIcon> normal;
  std::optional<QIcon> disabled;
};

class CDeferredIconEngine : public QIconEngine {
 public:
  explicit CDeferredIconEngine(std::shared_ptr<DeferredState> state) : state_(std::move(state)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The rectangle is already fitted to actualSize, so the built icon keeps it as it is.
    For(mode).paint(painter, rect, Qt::AlignCenter, mode, state);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // A ratio of exactly 1 asks the built icon's engine for this very size.
    return For(mode).pixmap(size, 1.0, mode, state);
  }

  // The pictures have no scaled variants: every scale is answered from the same ones.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal /*scale*/) override {
    return pixmap(size, mode, state);
  }

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // The picture an icon gives for a size has the size it reports for it.
    return pixmap(size, mode, state).size();
  }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return For(mode).availableSizes(mode, state);
  }

  bool isNull() override { return false; }

  QIconEngine* clone() const override { return new CDeferredIconEngine(state_); }

 private:
  const QIcon& For(QIcon::Mode mode) {
    DeferredState& s = *state_;
    if (mode == QIcon::Disabled && s.pictures.disabled) {
      if (!s.disabled) s.disabled = s.pictures.disabled();
      return *s.disabled;
    }
    if (!s.normal) s.normal = s.pictures.normal();
    return *s.normal;
  }

  std::shared_ptr<DeferredState> state_;
};

}  // namespace

QIcon DeferredIcon(DeferredPictures pictures) {
  auto state = std::make_shared<DeferredState>();
  state->pictures = std::move(pictures);
  return QIcon(new CDeferredIconEngine(std::move(state)));
}

}  // namespace pelio
