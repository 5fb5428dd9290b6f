/*
 * Turns the argument list into an EditorCommandLine that says whether to run, print a text or
 * fail. Parse registers the editor's and Qt's options, lets the parser judge the arguments,
 * answers help and version, and only then reads the project and the script options. Each failure
 * goes through Refuse, which adds the usage line. Nothing is printed here and the program is not
 * ended; the caller acts on outcome and text.
 */
#include "shell/EditorCommandLine.h"

#include <QCommandLineParser>

#include "env/StringUtil.h"
#include "env/Version.h"
#include "res/Strings.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// Options of QGuiApplication and QApplication, accepted here because QApplication reads
// them itself.
void AddQtOptions(QCommandLineParser& parser) {
  // These take a value, and the value name passed below tells the parser so. Without it the
  // "offscreen" of "-platform offscreen" would be counted as a project path.
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
        "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger"}) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

EditorCommandLine Refuse(const QString& why) {
  EditorCommandLine line;
  line.outcome = EditorCommandLine::Outcome::Error;
  line.text = why + QLatin1Char('\n') + Q(str::EditorUsage) + QLatin1Char('\n');
  return line;
}

}  // namespace

EditorCommandLine EditorCommandLine::Parse(const QStringList& args) {
  QCommandLineParser parser;
  // Qt's options come with one dash ("-platform offscreen"), as Qt documents them.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("dir"));
  QCommandLineOption quitWhenShown(QStringLiteral("quit-when-shown"));
  QCommandLineOption runCommands(QStringLiteral("run-commands"), QString(), QStringLiteral("ids"));
  screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
  quitWhenShown.setFlags(QCommandLineOption::HiddenFromHelp);
  runCommands.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOptions({help, version, screenshot, quitWhenShown, runCommands});
  AddQtOptions(parser);

  // The parser skips the first entry as the program name, which args lacks, so one is put in
  // front. Unlike process(), parse() reports errors instead of exiting.
  if (!parser.parse(QStringList{QStringLiteral("pelioscene")} + args)) {
    if (!parser.unknownOptionNames().isEmpty())
      return Refuse(Q(FillIn(str::EditorUnknownOption, parser.unknownOptionNames().front().toStdString())));
    return Refuse(Q(FillIn(str::EditorBadCommandLine, parser.errorText().toStdString())));
  }
  EditorCommandLine line;
  // Help wins over version, and both are answered before the projects are counted.
  if (parser.isSet(help)) {
    line.outcome = Outcome::Help;
    line.text = Q(str::EditorHelp);
    return line;
  }
  if (parser.isSet(version)) {
    line.outcome = Outcome::Version;
    line.text = QStringLiteral("pelioscene %1\n").arg(QString::fromStdString(GetVersionText()));
    return line;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() > 1) return Refuse(Q(str::EditorTooManyProjects));
  if (!positional.isEmpty()) line.project = positional.front();
  line.screenshotDir = parser.value(screenshot);
  line.quitWhenShown = parser.isSet(quitWhenShown);
  // Empty parts are skipped and blanks trimmed, so "5, 7,,9" gives 5, 7 and 9; one part that is no
  // number refuses the whole line.
  for (const QString& id : parser.value(runCommands).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    if (!ok) return Refuse(Q(FillIn(str::EditorBadCommandLine, id.toStdString())));
    line.commands << n;
  }
  return line;
}

}  // namespace pelio
