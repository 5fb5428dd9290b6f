// The Pelio scene editor.
#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "env/AppSettings.h"
#include "env/Language.h"
#include "shell/EditorCommandLine.h"
#include "shell/MainFrame.h"
#include "shell/PelioSceneApp.h"

namespace {

// Ends the event loop once the first paint of the window it watches is done: the loop
// is told to stop as that paint begins and returns when the paint (the children's too)
// has been drawn and shown.
class CQuitAfterFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      QCoreApplication::exit(0);
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  bool quitting_ = false;
};

constexpr int kPaintWaitMs = 10000;

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  // Help, version and bad usage are answered before Qt looks for a display, in the
  // language the editor would speak.
  pelio::SelectLanguage(pelio::CAppSettings::PeekLanguage());
  const pelio::EditorCommandLine line = pelio::EditorCommandLine::Parse(ArgumentsOf(argc, argv));
  if (line.outcome != pelio::EditorCommandLine::Outcome::Run) {
    const QByteArray text = line.text.toUtf8();
    std::FILE* out = line.outcome == pelio::EditorCommandLine::Outcome::Error ? stderr : stdout;
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), out);
    return line.ExitStatus();
  }

  QApplication qapp(argc, argv);
  CQuitAfterFirstPaint quitAfterPaint;
  pelio::CPelioSceneApp app;
  if (!app.Init(QCoreApplication::arguments().mid(1))) return 1;
  if (!app.ScreenshotDir().isEmpty()) {
    // Let the window settle at its size before taking its picture.
    QTimer::singleShot(300, [&app] { QCoreApplication::exit(app.TakeScreenshots() ? 0 : 1); });
  } else if (app.QuitWhenShown()) {
    // Ends once the window has been painted for the first time, without closing it:
    // nothing of the layout is saved from a timing run. A window that is never painted
    // (shown minimised) fails the run instead of keeping it waiting.
    app.Frame()->installEventFilter(&quitAfterPaint);
    QTimer::singleShot(kPaintWaitMs, [] { QCoreApplication::exit(1); });
  }
  return qapp.exec();
}
