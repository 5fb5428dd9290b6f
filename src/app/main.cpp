// The Pelio scene editor.
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "env/AppSettings.h"
#include "env/Language.h"
#include "shell/EditorCommandLine.h"
#include "shell/PelioSceneApp.h"

namespace {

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
  pelio::CPelioSceneApp app;
  if (!app.Init(QCoreApplication::arguments().mid(1))) return 1;
  if (!app.ScreenshotDir().isEmpty()) {
    // Let the window settle at its size before taking its picture.
    QTimer::singleShot(300, [&app] { QCoreApplication::exit(app.TakeScreenshots() ? 0 : 1); });
  } else if (app.QuitWhenShown()) {
    // Ends once the events queued by showing the window have been handled, without
    // closing the window: nothing of the layout is saved from a timing run.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  }
  return qapp.exec();
}
