#include "shell/FirstPaintThreads.h"

#include <QEvent>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

namespace pelio {

namespace {

// The pool is one for the process: with several windows waiting for their first paint
// (tests), the first one keeps the size and the last one gives it back.
int g_waiting = 0;
int g_threads = 0;

}  // namespace

CFirstPaintThreads::CFirstPaintThreads(QWidget* window) : window_(window) {
  if (g_waiting++ == 0) {
    g_threads = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
  }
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
  if (--g_waiting == 0) QThreadPool::globalInstance()->setMaxThreadCount(g_threads);
}

}  // namespace pelio
