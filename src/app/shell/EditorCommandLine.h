#pragma once
// The editor's command line: --help and --version (answered without a window), one
// optional project path, the hidden options of scripts (--screenshot=DIR,
// --quit-when-shown, --run-commands=ID,...), and Qt's own options, which QApplication takes. Anything else is
// refused with a usage line.
#include <QList>
#include <QString>
#include <QStringList>

namespace pelio {

struct EditorCommandLine {
  enum class Outcome { Run, Help, Version, Error };

  // args: the program's arguments without the program name.
  static EditorCommandLine Parse(const QStringList& args);

  Outcome outcome = Outcome::Run;
  // For Help and Version the text for standard output; for Error the lines for standard
  // error.
  QString text;
  QString project;
  QString screenshotDir;
  bool quitWhenShown = false;
  // The hidden option --run-commands=ID,ID...: command ids run once the window is up, as
  // the menus would run them (scripts and tests).
  QList<int> commands;

  // The exit status of an outcome that ends the program before any window: 0 for help
  // and version, 2 for bad usage.
  int ExitStatus() const { return outcome == Outcome::Error ? 2 : 0; }
};

}  // namespace pelio
