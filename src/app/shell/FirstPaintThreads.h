#pragma once
// Qt's raster engine hands each fill of many lines to the global thread pool in pieces,
// starting pool threads as it goes. The main window's first paint is many small fills
// (scroll bars, toolbar handles, group frames): starting a thread for each piece costs
// more than drawing it. Until the window has been painted once, the pool keeps to one
// thread; after that paint it has its own size back.
#include <QObject>

class QWidget;

namespace pelio {

class CFirstPaintThreads : public QObject {
 public:
  explicit CFirstPaintThreads(QWidget* window);
  // A window that was never painted gives the pool its size back here.
  ~CFirstPaintThreads() override;
  CFirstPaintThreads(const CFirstPaintThreads&) = delete;
  CFirstPaintThreads& operator=(const CFirstPaintThreads&) = delete;

  bool IsLimited() const { return limited_; }

  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Restore();

  QWidget* window_;
  bool limited_ = true;
};

}  // namespace pelio
