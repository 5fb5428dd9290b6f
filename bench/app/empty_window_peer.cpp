// The peer of the start-up benchmark: the least a Qt Widgets program does to show a main
// window, then it ends as soon as that window has been painted once. With --text the
// window also carries one menu and a status line in Chinese, which shows what drawing any
// text at all (font set-up, the fallback font for the Chinese glyphs) adds to a start.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace {

class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      QCoreApplication::quit();
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  bool quitting_ = false;
};

}  // namespace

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
  // Ends right after the window's first paint, as the editor's timing run does.
  PaintWatch watch;
  window.installEventFilter(&watch);
  return app.exec();
}
