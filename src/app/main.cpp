// The Pelio scene editor.
#include <QApplication>
#include <QTimer>

#include "shell/PelioSceneApp.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  pelio::CPelioSceneApp app;
  if (!app.Init(QCoreApplication::arguments().mid(1))) return 1;
  if (!app.ScreenshotDir().isEmpty()) {
    // Let the window settle at its size before taking its picture.
    QTimer::singleShot(300, [&app] { QCoreApplication::exit(app.TakeScreenshots() ? 0 : 1); });
  }
  return qapp.exec();
}
