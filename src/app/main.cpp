// The Pelio scene editor.
#include <QApplication>
#include <QTimer>

#include "shell/FontWarmUp.h"
#include "shell/PelioSceneApp.h"

int main(int argc, char** argv) {
  // Started first, so it runs alongside everything up to the window's first text.
  pelio::CFontWarmUp fonts;
  QApplication qapp(argc, argv);
  pelio::CPelioSceneApp app;
  if (!app.Init(QCoreApplication::arguments().mid(1))) {
    fonts.Wait();
    return 1;
  }
  if (!app.ScreenshotDir().isEmpty()) {
    // Let the window settle at its size before taking its picture.
    QTimer::singleShot(300, [&app] { QCoreApplication::exit(app.TakeScreenshots() ? 0 : 1); });
  } else if (app.QuitWhenShown()) {
    // Ends once the events queued by showing the window have been handled, without
    // closing the window: nothing of the layout is saved from a timing run.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  }
  const int result = qapp.exec();
  fonts.Wait();
  return result;
}
