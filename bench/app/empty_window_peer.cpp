// The peer of the start-up benchmark: the least a Qt Widgets program does to show a main
// window, then it ends as soon as the events of showing it are handled. With --text the
// window also carries one menu and a status line in Chinese, which shows what drawing any
// text at all (font set-up, the fallback font for the Chinese glyphs) adds to a start.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  if (QCoreApplication::arguments().contains(QStringLiteral("--text"))) {
    window.menuBar()->addMenu(QString::fromUtf8("文件(&F)"));
    window.statusBar()->showMessage(QString::fromUtf8("就绪"));
  }
  window.resize(800, 600);
  window.show();
  window.repaint();
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  return app.exec();
}
