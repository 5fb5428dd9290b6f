#include "shell/FirstPaintThreads.h"

#include <QEvent>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

namespace pelio {

CFirstPaintThreads::CFirstPaintThreads(QWidget* window)
    : window_(window), threads_(QThreadPool::globalInstance()->maxThreadCount()) {
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  window_->installEventFilter(this);
}

CFirstPaintThreads::~CFirstPaintThreads() {
  Restore();
}

bool CFirstPaintThreads::eventFilter(QObject* watched, QEvent* e) {
  if (watched == window_ && e->type() == QEvent::Paint && limited_) {
    window_->removeEventFilter(this);
    // The children are painted in the same pass: the size comes back once it is over.
    QTimer::singleShot(0, this, [this] { Restore(); });
  }
  return QObject::eventFilter(watched, e);
}

void CFirstPaintThreads::Restore() {
  if (!limited_) return;
  limited_ = false;
  QThreadPool::globalInstance()->setMaxThreadCount(threads_);
}

}  // namespace pelio
