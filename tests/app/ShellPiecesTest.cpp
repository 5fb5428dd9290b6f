// The smaller pieces of the shell: file filters, the About line, the scene-name dialog's
// checks, the toolbars' pictures, icons decoded on first use and the sound player.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdint>

#include "AppTestSupport.h"
#include "env/Version.h"
#include "res/Strings.h"
#include "shell/AboutDlg.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/DeferredIcon.h"
#include "shell/MainToolBar.h"
#include "shell/OperationBar.h"
#include "shell/QtUserPrompt.h"
#include "shell/RecentFileList.h"
#include "shell/SceneNameDlg.h"
#include "shell/SoundPlayer.h"
#include "shell/ToolbarPixels.h"

using namespace pelio;

namespace {

// A mono 8-bit WAV file of the given length in milliseconds, all silence.
QByteArray SilentWav(int ms) {
  // The product is taken before the division, so short lengths keep their samples: 3000 ms gives
  // 8000 * 3000 / 1000 = 24000 samples, one byte each. The 32-bit product wraps from 536871 ms
  // upwards.
  const quint32 rate = 8000, samples = rate * static_cast<quint32>(ms) / 1000;
  QByteArray out;
  auto u32 = [&](quint32 v) {
    // RIFF numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 24000 (0x5DC0) becomes C0 5D 00 00.
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](quint16 v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
  };
  out.append("RIFF");
  // The RIFF size counts all bytes after itself: 4 for WAVE, 24 for the fmt chunk with its header
  // and 8 for the data header, which makes 36, then the samples.
  u32(36 + samples);
  out.append("WAVEfmt ");
  u32(16);
  // The fmt fields have a fixed order: PCM, one channel, sample rate, bytes per second, bytes per
  // frame, bits per sample. With one byte per frame the sample rate and the byte rate are the same
  // number.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate);
  u16(1);
  u16(8);
  out.append("data");
  u32(samples);
  // Samples in 8-bit WAV are unsigned with their middle at 0x80, so silence is 0x80 and not zero.
  out.append(QByteArray(static_cast<int>(samples), static_cast<char>(0x80)));
  return out;
}

// Returns the full path, or an empty string when the file can't be opened. The bytes are flushed
// when f is destroyed on return, and the file lives only as long as dir.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  QFile f(dir.filePath(name));
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(bytes);
  return f.fileName();
}

}  // namespace

// Each private slot is one test, run by Qt Test. They share no members: every test builds its own
// widgets, temporary folders and prompt, so they don't depend on their order.
class ShellPiecesTest : public QObject {
  Q_OBJECT
 private slots:
  // The input is a row of name|patterns pairs closed by ||. The checks cover one pair, several
  // pairs, an empty filter and the optional second argument that adds the all-files entry.
  void filtersBecomeQtFilters() {
    // Every name gets Qt's pattern group after it, which the dialog reads and hides.
    QCOMPARE(CQtUserPrompt::ConvertFilter("Pelio场景文件(*.psn)|*.psn||"),
             QStringLiteral("Pelio场景文件(*.psn) (*.psn)"));
    // The brackets in the name are kept as text. Only the pattern part is rewritten, from
    // semicolons to the spaces Qt expects between patterns.
    QCOMPARE(CQtUserPrompt::ConvertFilter("所有 (*.mp3; *.wav)|*.mp3; *.wav||"),
             QStringLiteral("所有 (*.mp3; *.wav) (*.mp3 *.wav)"));
    // Two pairs are joined by Qt's ;; separator, and a pattern list reads the same with or without
    // a space after its semicolon.
    QCOMPARE(CQtUserPrompt::ConvertFilter("图片|*.jpg; *.gif|声音|*.mp3;*.wav||"),
             QStringLiteral("图片 (*.jpg *.gif);;声音 (*.mp3 *.wav)"));
    QCOMPARE(CQtUserPrompt::ConvertFilter(""), QString());
    // Open dialogs end with all files, unless a filter takes them already.
    QCOMPARE(CQtUserPrompt::ConvertFilter("MP3 (*.mp3)|*.mp3||", true),
             QStringLiteral("MP3 (*.mp3) (*.mp3);;所有文件 (*.*) (*)"));
    // The pattern *.* already takes all files, so nothing is appended even though the second
    // argument is true.
    QCOMPARE(CQtUserPrompt::ConvertFilter("任何|*.*||", true), QStringLiteral("任何 (*.*)"));
  }

  void fileDialogsShowEachFilterNameOnce() {
    QFileDialog dlg;
    // The combo box looked up below exists only in Qt's own dialog; a native one has no child
    // widgets to find.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    // The pattern list ends in a stray "; ", which must not add an empty pattern. The same
    // characters inside the name stay, because only the last bracket group is hidden.
    dlg.setNameFilter(CQtUserPrompt::ConvertFilter(
        "所有支持的文件 (*.jpg; *.jpeg; *.gif; )|*.jpg; *.jpeg; *.gif; |GIF (*.gif)|*.gif||", true));
    auto* types = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    QCOMPARE(shown, (QStringList{QStringLiteral("所有支持的文件 (*.jpg; *.jpeg; *.gif; )"), QStringLiteral("GIF (*.gif)"),
                                 QStringLiteral("所有文件 (*.*)")}));
  }

  void aboutVersionLine() {
    // The commas and spaces of the build number turn into dots inside brackets. With an empty
    // build number the brackets are left out too.
    QCOMPARE(CAboutDlg::FormatVersionLine("版本 1.0", "1, 0, 0, 13"), std::string("版本 1.0 (1.0.0.13)"));
    QCOMPARE(CAboutDlg::FormatVersionLine("版本 1.0", ""), std::string("版本 1.0"));
    // The box shows one version, the build's, with the Qt it runs on, the licence and
    // the program's own icon.
    CAboutDlg dlg;
    QCOMPARE(dlg.VersionLine(), QStringLiteral("版本 ") + QString::fromStdString(GetVersionText()));
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("qt"))->text(), QStringLiteral("基于 Qt ") + qVersion());
    QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("licence"))->text().contains(QStringLiteral("MIT")));
    const QPixmap icon = dlg.findChild<QLabel*>(QStringLiteral("icon"))->pixmap();
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(icon.toImage().pixelColor(32, 8).alpha(), 255);  // the window frame of our own drawing
  }

  void recentFilesKeepTheFourNewestOnce() {
    CRecentFileList list;
    // Five paths go into a list of four, newest first, so the oldest, a.psn, drops out.
    for (const char* p : {"/p/a.psn", "/p/b.psn", "/p/c.psn", "/p/d.psn", "/p/e.psn"}) list.Add(p);
    QCOMPARE(list.Entries(), (std::vector<std::string>{"/p/e.psn", "/p/d.psn", "/p/c.psn", "/p/b.psn"}));
    list.Add("/p/c.psn");  // opened again: to the top, not twice
    QCOMPARE(list.Entries(), (std::vector<std::string>{"/p/c.psn", "/p/e.psn", "/p/d.psn", "/p/b.psn"}));
    // Indices count from zero, so 3 is the last entry, b.psn. An index past the end changes
    // nothing, which leaves three entries.
    list.Remove(3);
    list.Remove(7);  // nothing there
    QCOMPARE(list.Entries().size(), size_t(3));
    // The menu counts from one, so index 1 shows as 2 with a mnemonic. The & in the path is
    // doubled, or the menu would take it for another mnemonic.
    QCOMPARE(CRecentFileList::MenuText(1, "/p/R&D.psn"), std::string("&2 /p/R&&D.psn"));

    // Written into its own section; the other sections of the file stay as they were.
    QTemporaryDir dir;
    const std::string ini = dir.filePath(QStringLiteral("PelioScene.ini")).toStdString();
    {
      QFile f(QString::fromStdString(ini));
      QVERIFY(f.open(QIODevice::WriteOnly));
      // File9 lies beyond the four places the list has, so loading must pass over it.
      f.write("[Main]\nShowStartup=0\n[Recent File List]\nFile1=/old.psn\nFile9=/ignored.psn\n");
    }
    CRecentFileList read;
    QVERIFY(read.Load(ini));
    QCOMPARE(read.Entries(), std::vector<std::string>{"/old.psn"});
    QVERIFY(list.Save(ini));
    // This object already holds /old.psn, so equal entries afterwards show that Load replaces the
    // list instead of adding to it.
    QVERIFY(read.Load(ini));
    QCOMPARE(read.Entries(), list.Entries());
    QFile f(QString::fromStdString(ini));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("ShowStartup=0"));
    QVERIFY(!text.contains("/old.psn"));
  }

  void sceneNameDialogChecksTheNewName() {
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Taken")));
    test::FakePrompt prompt;
    // The dialog gets the folder that holds the scenes and the current name. That folder exists on
    // disk, so keeping the name collides once a new name is asked for.
    CSceneNameDlg dlg(root.path().toStdString(), "Taken", prompt);
    QCOMPARE(dlg.Option(), 0);
    QVERIFY(!dlg.NameEdit()->isEnabled());
    QVERIFY(dlg.TryAccept());  // deleting the old scene needs no check
    QVERIFY(prompt.MessageTexts().empty());

    dlg.SetOption(1);
    QVERIFY(dlg.NameEdit()->isEnabled());
    QVERIFY(!dlg.TryAccept());  // the current name exists
    QCOMPARE(prompt.MessageTexts().back(), std::string(str::NameCheckExists));

    // Spaces are trimmed before the check and the trimmed text is put back in the field, so the
    // user sees the name that was refused. A leading dot is refused as a bad character.
    dlg.SetNewNameText(QStringLiteral("  .dot"));
    QVERIFY(!dlg.TryAccept());
    QCOMPARE(prompt.MessageTexts().back(), std::string(str::NameCheckBadChars));
    QCOMPARE(dlg.NameEdit()->text(), QStringLiteral(".dot"));

    // Surrounding spaces and trailing dots are removed before the name is accepted, giving
    // "Fresh". The message count stays at two, so a valid name passes silently.
    dlg.SetNewNameText(QStringLiteral(" Fresh.. "));
    QVERIFY(dlg.TryAccept());
    QCOMPARE(dlg.NewName(), std::string("Fresh"));
    QCOMPARE(prompt.MessageTexts().size(), size_t(2));
  }

  void sceneNameDialogSwallowsFolderBreakingKeys() {
    test::FakePrompt prompt;
    CSceneNameDlg dlg("/nonexistent", "", prompt);
    dlg.SetOption(1);
    dlg.show();
    // The text is typed key by key because the filtering happens on input: the five characters : *
    // ? " and | vanish and the letters around them stay.
    QTest::keyClicks(dlg.NameEdit(), QStringLiteral("a:b*c?d\"e|f"));
    QCOMPARE(dlg.NameEdit()->text(), QStringLiteral("abcdef"));
  }

  void toolbarsCarryPictureAndText() {
    QWidget host;
    auto actions = CCommandTable::BuildActions(&host);
    CMainToolBar main(nullptr);
    // The pictures are drawn from their SVGs at build time; a build without Qt's SVG
    // plugin (libqt6svg6) has none, and every toolbar stays empty.
    if (!QFile::exists(QStringLiteral(":/icons/new.png"))) QSKIP("the build could not draw the pictures");
    QVERIFY(main.Fill(CMainToolBar::Rows(), actions));
    QCOMPARE(main.windowTitle(), QStringLiteral("工具栏"));
    int buttons = 0;
    for (QAction* a : main.actions()) {
      // Separators are actions of the toolbar as well, but they carry no icon or text, so they are
      // left out of the count.
      if (a->isSeparator()) continue;
      ++buttons;
      QVERIFY(!a->icon().isNull());
      QVERIFY(!a->iconText().isEmpty());
    }
    QCOMPARE(buttons, 11);
    QCOMPARE(actions.at(cmd::kUndo)->iconText(), QStringLiteral("撤销"));
    // Only the icon text changes, which is what the button shows. The action is shared with the
    // menu, so changing its text would rename the menu entry too.
    main.SetButtonTextByCommand(cmd::kPreview, QStringLiteral("停止动作"));
    QCOMPARE(actions.at(cmd::kPreview)->iconText(), QStringLiteral("停止动作"));
    QCOMPARE(actions.at(cmd::kPreview)->text(), QStringLiteral("预览动作(&P)"));  // the menu keeps its text
  }

  void missingPictureLeavesTheToolbarEmpty() {
    QWidget host;
    auto actions = CCommandTable::BuildActions(&host);
    COperationBar bar(nullptr);
    // Fill is all or nothing: when a picture can't be found it returns false and the bar has no
    // actions. The title is there all the same.
    QVERIFY(!bar.Fill(COperationBar::Rows(), actions, QStringLiteral(":/no-such-folder")));
    QVERIFY(bar.actions().isEmpty());
    QCOMPARE(bar.windowTitle(), QStringLiteral("操作栏"));
  }

  void pictureWithoutItsDisabledTwinLeavesTheToolbarEmpty() {
    QWidget host;
    auto actions = CCommandTable::BuildActions(&host);
    COperationBar bar(nullptr);
    if (!QFile::exists(QStringLiteral(":/icons/add.png"))) QSKIP("the build could not draw the pictures");
    // A folder on disk with every picture the bar needs but one disabled version.
    QTemporaryDir dir;
    // Every picture except one is copied, so the one missing file alone must make Fill fail,
    // though the normal version of that picture is present.
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList())
      if (name != QStringLiteral("back_disabled.png"))
        QVERIFY(QFile::copy(QStringLiteral(":/icons/") + name, dir.filePath(name)));
    QVERIFY(!bar.Fill(COperationBar::Rows(), actions, dir.path()));
    QVERIFY(bar.actions().isEmpty());
    QVERIFY(QFile::copy(QStringLiteral(":/icons/back_disabled.png"),
                        dir.filePath(QStringLiteral("back_disabled.png"))));
    // The same bar is filled again after its failure, so a failed Fill must leave nothing behind
    // that spoils the next one. The 7 counts all of the bar's actions, separators included.
    QVERIFY(bar.Fill(COperationBar::Rows(), actions, dir.path()));
    QCOMPARE(bar.actions().size(), qsizetype(7));
  }

  void compiledInPicturesAreTheirPngsAsPixmaps() {
    EnsureAppPictures();
    const QStringList names = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.png")});
    if (names.isEmpty()) QSKIP("the build could not draw the pictures");
    for (const QString& file : names) {
      // Dropping the four characters of ".png" gives the lookup name: add.png is found as "add".
      const QString name = file.chopped(4);
      const std::uint32_t* pixels = FindToolbarPixels(name.toStdString());
      QVERIFY2(pixels, qPrintable(name));
      // Loading through QPixmap gives the premultiplied format in which the built-in pixels are
      // stored, so the two can be compared as plain 32-bit values.
      const QImage png = QPixmap(QStringLiteral(":/icons/") + file).toImage();
      QCOMPARE(png.format(), QImage::Format_ARGB32_Premultiplied);
      QCOMPARE(png.size(), QSize(CImageToolBar::kImageSize, CImageToolBar::kImageSize));
      // The built-in pixels lie in one block without gaps, row y starting at y * width. The image
      // is read through its own scan lines, so its row layout doesn't matter.
      for (int y = 0; y < png.height(); ++y)
        QVERIFY2(std::equal(pixels + y * png.width(), pixels + (y + 1) * png.width(),
                            reinterpret_cast<const std::uint32_t*>(png.constScanLine(y))),
                 qPrintable(name));
    }
    QVERIFY(!FindToolbarPixels("no-such-picture"));
    // A toolbar filled from the built-in folder draws each state as one filled from a copy
    // of the PNGs on disk.
    QTemporaryDir dir;
    for (const QString& file : names) QVERIFY(QFile::copy(QStringLiteral(":/icons/") + file, dir.filePath(file)));
    QWidget host;
    // Filling a bar sets the icons on the actions, so each bar needs its own set. With a shared
    // one the second Fill would replace the icons to be compared.
    auto builtIn = CCommandTable::BuildActions(&host);
    auto onDisk = CCommandTable::BuildActions(&host);
    COperationBar a(nullptr), b(nullptr);
    QVERIFY(a.Fill(COperationBar::Rows(), builtIn));
    QVERIFY(b.Fill(COperationBar::Rows(), onDisk, dir.path()));
    const QSize size(CImageToolBar::kImageSize, CImageToolBar::kImageSize);
    for (int id : COperationBar::Rows()) {
      // A 0 in the rows is not a command id, so there is no action to look up for it.
      if (id == 0) continue;
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        QCOMPARE(builtIn.at(id)->icon().pixmap(size, mode).toImage(), onDisk.at(id)->icon().pixmap(size, mode).toImage());
    }
  }

  void deferredIconDecodesOnFirstUseAndDrawsAsTheBuiltOne() {
    // Two pictures of different sizes, as a plain icon gets them; the disabled one apart.
    auto picture = [](QColor colour, int size) {
      QPixmap p(size, size);
      p.fill(colour);
      return p;
    };
    // The builders count their calls, which shows when the deferred icon decodes and how often.
    int normalBuilt = 0, disabledBuilt = 0;
    auto normal = [&] {
      ++normalBuilt;
      QIcon icon;
      icon.addPixmap(picture(Qt::red, 24), QIcon::Normal);
      icon.addPixmap(picture(Qt::blue, 48), QIcon::Normal);
      icon.addPixmap(picture(Qt::red, 24), QIcon::Active);
      return icon;
    };
    auto disabled = [&] {
      ++disabledBuilt;
      QIcon icon;
      icon.addPixmap(picture(Qt::gray, 24), QIcon::Disabled);
      return icon;
    };
    // The reference is an ordinary icon holding the pictures of both builders. Making it called
    // normal() once, so the counter is set back before the deferred icon is created.
    QIcon plain = normal();
    plain.addPixmap(picture(Qt::gray, 24), QIcon::Disabled);
    normalBuilt = 0;
    const QIcon deferred = DeferredIcon({normal, disabled});
    // All drawing below goes through the copy. Creating, copying and asking isNull() must not run
    // either builder.
    const QIcon copy = deferred;
    QVERIFY(!deferred.isNull());
    QCOMPARE(normalBuilt + disabledBuilt, 0);

    // Selected and the On state have no picture of their own, so these cases also compare how the
    // deferred icon falls back to another one.
    const struct {
      QIcon::Mode mode;
      QIcon::State state;
    } kCases[] = {{QIcon::Normal, QIcon::Off}, {QIcon::Active, QIcon::Off}, {QIcon::Selected, QIcon::Off},
                  {QIcon::Normal, QIcon::On}, {QIcon::Disabled, QIcon::Off}, {QIcon::Disabled, QIcon::On}};
    for (const auto& c : kCases) {
      // The sizes lie below, on, between and above the 24 and 48 pixel pictures, one of them not
      // square. At ratio 2, a request for 24 needs 48 device pixels and so the larger picture.
      for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(40, 30), QSize(64, 64)}) {
        for (const qreal ratio : {1.0, 2.0}) {
          const QImage want = plain.pixmap(size, ratio, c.mode, c.state).toImage();
          const QImage got = copy.pixmap(size, ratio, c.mode, c.state).toImage();
          QCOMPARE(got, want);
          // Comparing images covers size, format and pixels but not the device pixel ratio, so
          // that is checked separately.
          QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
        }
        QCOMPARE(copy.actualSize(size, c.mode, c.state), plain.actualSize(size, c.mode, c.state));
      }
      QCOMPARE(copy.availableSizes(c.mode, c.state), plain.availableSizes(c.mode, c.state));
      // Painted into a rectangle of another shape, centred as the plain icon is.
      QImage wantPaint(50, 40, QImage::Format_ARGB32_Premultiplied), gotPaint = wantPaint;
      // A new QImage holds undefined pixels. Both are filled alike so that the areas the icon
      // leaves untouched compare equal.
      wantPaint.fill(Qt::white);
      gotPaint.fill(Qt::white);
      {
        QPainter p(&wantPaint);
        plain.paint(&p, QRect(3, 2, 44, 36), Qt::AlignCenter, c.mode, c.state);
      }
      {
        QPainter p(&gotPaint);
        copy.paint(&p, QRect(3, 2, 44, 36), Qt::AlignCenter, c.mode, c.state);
      }
      QCOMPARE(gotPaint, wantPaint);
    }
    // Each picture set was built once, for all the copies.
    QCOMPARE(normalBuilt, 1);
    QCOMPARE(disabledBuilt, 1);
  }

  void soundPlaysOnceStopsAndRefusesNonsense() {
    QTemporaryDir dir;
    // Three seconds is long enough that the sound is still playing when the checks below ask.
    const QString longer = WriteFile(dir, QStringLiteral("long.wav"), SilentWav(3000));
    const QString other = WriteFile(dir, QStringLiteral("other.wav"), SilentWav(3000));
    const QString junk = WriteFile(dir, QStringLiteral("junk.wav"), "this is no sound");
    CSoundPlayer player;
    QVERIFY(!player.IsSoundPlaying());
    QVERIFY(player.StopSound());  // idle stays idle
    // The first play also finds out whether there is an audio device. A machine without one skips
    // the rest instead of failing.
    if (!player.PlayFile(longer.toStdString())) QSKIP("no audio device, not even the dummy driver");
    QVERIFY(player.IsSoundPlaying());
    QVERIFY(player.PlayFile(other.toStdString()));  // the second replaces the first
    QVERIFY(player.IsSoundPlaying());
    QVERIFY(player.StopSound());
    QVERIFY(!player.IsSoundPlaying());
    // Content that can't be decoded and a missing file are both refused by the return value, and
    // the player stays idle after each.
    QVERIFY(!player.PlayFile(junk.toStdString()));
    QVERIFY(!player.IsSoundPlaying());
    QVERIFY(!player.PlayFile(dir.filePath(QStringLiteral("missing.mp3")).toStdString()));
    QVERIFY(!player.IsSoundPlaying());
  }
};

// Runs the slots under a QApplication, which the widgets and pixmaps need. The moc output is
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ShellPiecesTest)
#include "ShellPiecesTest.moc"
