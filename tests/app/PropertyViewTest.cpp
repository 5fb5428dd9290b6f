// The property view on a real document: which page each selection shows, what typed and
// clicked values reach the model (one undo step each, none for an unchanged value), what
// is refused, the keys every page shares, and the colour combo with its palette.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "document/UndoManager.h"
#include "env/StringUtil.h"
#include "model/ElementsLibrary.h"
#include "model/ISoundPlayer.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "properties/ColorCombo.h"
#include "properties/ColorPickerPopup.h"
#include "properties/CoordinateView.h"
#include "properties/PropertyAction.h"
#include "properties/PropertyBackground.h"
#include "properties/PropertyScene.h"
#include "properties/PropertySceneImage.h"
#include "properties/PropertyView.h"
#include "properties/SpinButton.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/ComponentsBar.h"
#include "shell/ComponentsView.h"
#include "shell/PropertyBar.h"
#include "shell/QtText.h"
#include "support/MediaFixtures.h"
#include "support/ScopedLanguage.h"
#include "ui_PropertyAction.h"
#include "ui_PropertyBackground.h"
#include "ui_PropertyScene.h"
#include "ui_PropertySceneImage.h"

using namespace pelio;
using apptest::Editor;
using apptest::SmallScene;

namespace {

// A player that plays until told it has finished.
struct FakePlayer : ISoundPlayer {
  bool playing = false;
  std::string last;
  // Nothing is opened or played: the path is recorded and success reported, so a test can check
  // which file was asked for.
  bool PlayFile(const std::string& path) override {
    last = path;
    playing = true;
    return true;
  }
  bool StopSound() override {
    playing = false;
    return true;
  }
  bool IsSoundPlaying() override { return playing; }
};

// An editor with a small scene and its property view at hand. The page helpers select an object
// through the document, as the rest of the program does, and then hand back the page that shows
// it. Selecting another object may hide that page or give it a new target, so a test fetches its
// page after its last selection.
struct PageEditor : Editor {
  SmallScene scene{Doc()};
  CPropertyView* view = frame.PropertyBar()->View();
  // This body runs before the scene member and the Editor base are destroyed, so the editor is
  // torn down with a document that counts as unmodified.
  ~PageEditor() { Doc().SetModifiedFlag(false); }

  int Steps() { return Doc().GetUndoManager()->UndoStepCount(); }
  // Types text into the edit box as a paste would (no key filtering), then Tab commits.
  static void Paste(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QApplication::clipboard()->setText(text);
    // Ctrl+V brings the text in as one piece, including characters that the box drops when they
    // are typed.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  }
  // Replaces the whole text key by key, so the box's key filter applies. Nothing is committed yet:
  // the caller has to leave the box or trigger a commit in some other way.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  static void Tab(QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }
  // A click on the box of a check box or radio button.
  static void Tick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
  // The object is selected first and the page asked for afterwards, because a page pointer can be
  // null before its kind of object has been shown.
  CPropertyScene* ScenePage() {
    Doc().SelectObject(Doc().GetSceneInfo());
    return view->ScenePage();
  }
  CPropertyAction* ActionPage() {
    Doc().SelectObject(scene.action);
    return view->ActionPage();
  }
  CPropertyBackground* BackgroundPage() {
    Doc().SelectObject(Doc().GetBackground());
    return view->BackgroundPage();
  }
  CPropertySceneImage* ImagePage(CSceneImage* image) {
    Doc().SelectObject(image);
    return view->ImagePage();
  }
};

}  // namespace

class PropertyViewTest : public QObject {
  Q_OBJECT
 private slots:
  void eachSelectionShowsItsPage() {
    apptest::SettingsFile file;
    PageEditor e;
    struct Case {
      CSceneObject* object;
      CPropertyDlg* (*page)(CPropertyView*);
    };
    // Each case holds a function instead of a page pointer, so the page is looked up after the
    // selection. The two images, b and bgImage, are expected on the same page with different
    // targets.
    const Case cases[] = {
        {e.Doc().GetSceneInfo(), [](CPropertyView* v) -> CPropertyDlg* { return v->ScenePage(); }},
        {e.Doc().GetBackground(), [](CPropertyView* v) -> CPropertyDlg* { return v->BackgroundPage(); }},
        {e.scene.action, [](CPropertyView* v) -> CPropertyDlg* { return v->ActionPage(); }},
        {e.scene.b, [](CPropertyView* v) -> CPropertyDlg* { return v->ImagePage(); }},
        {e.scene.bgImage, [](CPropertyView* v) -> CPropertyDlg* { return v->ImagePage(); }},
    };
    for (const Case& c : cases) {
      e.Doc().SelectObject(c.object);
      CPropertyDlg* page = c.page(e.view);
      QVERIFY(page);
      QCOMPARE(e.view->CurrentPage(), page);
      QCOMPARE(page->GetTarget(), c.object);
      QVERIFY(page->isVisible());
      // Counts the visible pages among the four; a page that does not exist yet counts as hidden.
      // A total of 1 proves that the previous page went away when the new one came.
      int shown = 0;
      for (CPropertyDlg* p : std::initializer_list<CPropertyDlg*>{
               e.view->ScenePage(), e.view->ActionPage(), e.view->BackgroundPage(), e.view->ImagePage()})
        shown += p && p->isVisible();
      QCOMPARE(shown, 1);
    }
    // bgImage was the last case, so the shared image page must have dropped the values of b and
    // loaded the new name.
    QCOMPARE(e.view->ImagePage()->Form().nameEdit->text(), QStringLiteral("bg"));
    // A click in the components tree goes the same way.
    CComponentsView* tree = e.frame.ComponentsBar()->View();
    // A row inside a collapsed branch has no rectangle to click. The tree is expanded and the
    // pending events are handled so that visualItemRect gives real positions.
    tree->expandAll();
    QCoreApplication::processEvents();
    for (CSceneObject* object :
         std::initializer_list<CSceneObject*>{e.Doc().GetBackground(), e.scene.action, e.scene.c}) {
      QTreeWidgetItem* item = tree->FindItem(object);
      QVERIFY(item);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
      QVERIFY(e.view->CurrentPage());
      QCOMPARE(e.view->CurrentPage()->GetTarget(), object);
    }
    QCOMPARE(e.view->CurrentPage(), static_cast<CPropertyDlg*>(e.view->ImagePage()));
  }

  void everyPageFitsTheBarInEitherLanguage() {
    // A page wider than the docked bar hides its right-hand buttons behind a scroll bar.
    for (Language language : {Language::Chinese, Language::English}) {
      // The language has to be in force before the editor is built, since the pages take their
      // captions from it and the captions decide the width.
      test::ScopedLanguage scoped(language);
      apptest::SettingsFile file;
      PageEditor e;
      // The width of one scroll bar is taken off because a page taller than the bar gets a
      // vertical one, which narrows the room left for the page.
      const int room = CPropertyBar::kDefaultWidth - e.view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      for (CPropertyDlg* page : std::initializer_list<CPropertyDlg*>{e.ScenePage(), e.BackgroundPage(),
                                                                     e.ActionPage(), e.ImagePage(e.scene.b)}) {
        const int needed = page->minimumSizeHint().width();
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 needs %2 px of %3 (%4)")
                                                .arg(QString::fromLatin1(page->metaObject()->className()))
                                                .arg(needed)
                                                .arg(room)
                                                .arg(language == Language::English ? "English" : "Chinese")));
      }
    }
  }

  void sceneNameCases() {
    apptest::SettingsFile file;
    PageEditor e;
    QLineEdit* name = e.ScenePage()->Form().nameEdit;
    const std::string before = e.Doc().GetSceneInfo()->GetName();
    int steps = e.Steps();
    // Only spaces, and only dots: nothing is set and the page shows the model again.
    for (const char* text : {"   ", "..."}) {
      // Pasting is needed here: typed dots are filtered out, so the refusal of "..." at commit
      // would not be reached.
      e.Paste(name, QString::fromUtf8(text));
      e.Tab(name);
      QCOMPARE(e.Doc().GetSceneInfo()->GetName(), before);
      QCOMPARE(name->text(), Q(before));
      QCOMPARE(e.Steps(), steps);
    }
    // The paste shows unchanged until the commit. Tab then strips the dots at both ends, keeps the
    // one in the middle and writes the stored name back into the box.
    e.Paste(name, QStringLiteral("..my.scene.."));
    QCOMPARE(name->text(), QStringLiteral("..my.scene.."));
    e.Tab(name);
    QCOMPARE(e.Doc().GetSceneInfo()->GetName(), std::string("my.scene"));
    QCOMPARE(name->text(), QStringLiteral("my.scene"));
    QCOMPARE(e.Steps(), steps + 1);
    // Typed, the characters a folder name cannot hold never arrive.
    e.Type(name, QStringLiteral("a.b/c:d*e?f"));
    // Typing is stricter than pasting: even the dot between a and b is dropped, though the pasted
    // name above kept its inner dot.
    QCOMPARE(name->text(), QStringLiteral("abcdef"));
  }

  void authorCommitsOnceAndNotForTheSameValue() {
    apptest::SettingsFile file;
    PageEditor e;
    const Ui::CPropertyScene& f = e.ScenePage()->Form();
    const int steps = e.Steps();
    e.Type(f.authorEdit, QStringLiteral("Wang"));
    // Typing alone records no undo step; the step comes with the commit, so a whole word is undone
    // at once.
    QCOMPARE(e.Steps(), steps);
    // Enter moves on, which commits.
    QTest::keyClick(f.authorEdit, Qt::Key_Return);
    QVERIFY(!f.authorEdit->hasFocus());
    QCOMPARE(e.Doc().GetSceneInfo()->GetAuthor(), std::string("Wang"));
    QCOMPARE(e.Steps(), steps + 1);
    // The box is edited and left again, but its text equals the model's value, so the commit has
    // nothing to record.
    e.Type(f.authorEdit, QStringLiteral("Wang"));
    e.Tab(f.authorEdit);
    QCOMPARE(e.Steps(), steps + 1);
    // Escape leaves the typed text alone and commits nothing.
    e.Type(f.mailEdit, QStringLiteral("w@x"));
    QTest::keyClick(f.mailEdit, Qt::Key_Escape);
    QVERIFY(f.mailEdit->hasFocus());
    QCOMPARE(f.mailEdit->text(), QStringLiteral("w@x"));
    QCOMPARE(e.Steps(), steps + 1);
  }

  void intervalBelowTenRevertsAndTheSpinStopsThere() {
    apptest::SettingsFile file;
    PageEditor e;
    const Ui::CPropertyAction& f = e.ActionPage()->Form();
    QCOMPARE(f.intervalEdit->text(), QStringLiteral("100"));
    const int steps = e.Steps();
    e.Type(f.intervalEdit, QStringLiteral("9"));
    e.Tab(f.intervalEdit);
    // 9 is below the lowest interval of 10, so the box goes back to the model's 100 without an
    // undo step.
    QCOMPARE(f.intervalEdit->text(), QStringLiteral("100"));
    QCOMPARE(e.scene.action->GetAnimationInterval(), 100);
    QCOMPARE(e.Steps(), steps);
    e.Type(f.intervalEdit, QStringLiteral("10"));
    e.Tab(f.intervalEdit);
    QCOMPARE(e.scene.action->GetAnimationInterval(), 10);
    QCOMPARE(e.Steps(), steps + 1);
    // At 10 the down arrow has reached the limit: value, text and undo count stay as they are.
    QTest::mouseClick(f.intervalSpin->Down(), Qt::LeftButton);
    QCOMPARE(e.scene.action->GetAnimationInterval(), 10);
    QCOMPARE(f.intervalEdit->text(), QStringLiteral("10"));
    QCOMPARE(e.Steps(), steps + 1);
    // One click on the up arrow goes from 10 to 11 and is committed at once, as a step of its own,
    // with no need to leave the box.
    QTest::mouseClick(f.intervalSpin->Up(), Qt::LeftButton);
    QCOMPARE(e.scene.action->GetAnimationInterval(), 11);
    QCOMPARE(f.intervalEdit->text(), QStringLiteral("11"));
    QCOMPARE(e.Steps(), steps + 2);
  }

  void soundControlsFollowTheSound() {
    apptest::SettingsFile file;
    PageEditor e;
    CSoundElement* ring = test::AddSound(e.Doc(), "ring");
    test::AddSound(e.Doc(), "bell");
    const Ui::CPropertyAction& f = e.ActionPage()->Form();
    QVERIFY(!f.playButton->isEnabled());
    QVERIFY(!f.clearButton->isEnabled());
    QVERIFY(!f.loopSoundCheck->isEnabled());
    // Two sounds plus the entry for no sound at index 0 make 3. That is why one Down key below
    // picks ring, the first sound.
    QCOMPARE(f.soundCombo->count(), 3);
    const int steps = e.Steps();
    f.soundCombo->setFocus();
    QTest::keyClick(f.soundCombo, Qt::Key_Down);
    QCOMPARE(e.scene.action->GetSound(), ring);
    QCOMPARE(e.Steps(), steps + 1);
    QVERIFY(f.playButton->isEnabled());
    QVERIFY(f.clearButton->isEnabled());
    QVERIFY(f.loopSoundCheck->isEnabled());
    e.Tick(f.loopSoundCheck);
    QVERIFY(e.scene.action->GetLoopSound());
    QCOMPARE(e.Steps(), steps + 2);
    // Clearing the sound is one undo step and switches the button off again, since there is
    // nothing left to clear.
    QTest::mouseClick(f.clearButton, Qt::LeftButton);
    QCOMPARE(e.scene.action->GetSound(), nullptr);
    QCOMPARE(e.Steps(), steps + 3);
    QVERIFY(!f.clearButton->isEnabled());
    QCOMPARE(f.playButton->text(), Q(str::PropsPlaySound));
  }

  void auditionButtonFollowsThePlayer() {
    apptest::SettingsFile file;
    PageEditor e;
    FakePlayer player;
    // The library holds a plain pointer to the player. The player is declared after the editor and
    // so destroyed before it, which is why the pointer is taken back at the end of the test.
    e.Doc().GetElementsLibrary()->SetSoundPlayer(&player);
    CSoundElement* ring = test::AddSound(e.Doc(), "ring");
    // The sound is set before the page is shown, so the play button is already usable when it is
    // clicked.
    e.scene.action->SetSound(ring);
    const Ui::CPropertyAction& f = e.ActionPage()->Form();
    QTest::mouseClick(f.playButton, Qt::LeftButton);
    QCOMPARE(player.last, ring->GetFileName());
    QCOMPARE(f.playButton->text(), Q(str::PropsStopSound));
    // The sound ends by itself: within a tick of 500 ms the button offers to listen again.
    player.playing = false;
    // The page finds out by polling, so the test waits up to 1500 ms, three ticks of 500 ms,
    // before it gives up.
    QTRY_COMPARE_WITH_TIMEOUT(f.playButton->text(), Q(str::PropsPlaySound), 1500);
    // The first click starts the sound again and the second stops it, so one button serves both
    // ways.
    QTest::mouseClick(f.playButton, Qt::LeftButton);
    QTest::mouseClick(f.playButton, Qt::LeftButton);
    QVERIFY(!player.playing);
    e.Doc().GetElementsLibrary()->SetSoundPlayer(nullptr);
  }

  void aFileThatIsNoSoundIsRefusedOnTheBackgroundPage() {
    apptest::SettingsFile file;
    PageEditor e;
    QTemporaryDir dir;
    // The picture is a valid JPEG that can be read, so the refusal comes from its content and not
    // from a file that is absent or damaged.
    const std::string jpeg = dir.filePath(QStringLiteral("x.jpg")).toStdString();
    QVERIFY(test::WriteJpeg(jpeg, 4, 4, {1, 2, 3}));
    const std::string wav = dir.filePath(QStringLiteral("s.wav")).toStdString();
    QVERIFY(test::WriteWav(wav, 20));
    const Ui::CPropertyBackground& f = e.BackgroundPage()->Form();
    // The count is taken before the refused choice, to prove that the picture leaves no element
    // behind in the library.
    const int elements = e.Doc().GetElementsLibrary()->ElementCount();
    e.prompt.files = {jpeg};
    QTest::mouseClick(f.chooseButton, Qt::LeftButton);
    QCOMPARE(e.Doc().GetBackground()->GetSound(), nullptr);
    QCOMPARE(e.Doc().GetElementsLibrary()->ElementCount(), elements);
    QCOMPARE(e.prompt.MessageTexts(), std::vector<std::string>{FillIn(str::InvalidSoundFile, jpeg)});
    e.prompt.files = {wav};
    QTest::mouseClick(f.chooseButton, Qt::LeftButton);
    QVERIFY(e.Doc().GetBackground()->GetSound());
    // Index 0 is the entry for no sound, so a greater index means that the new sound is selected
    // in the list.
    QVERIFY(f.soundCombo->currentIndex() > 0);
    QVERIFY(f.playButton->isEnabled());
  }

  void ctrlSInAnEditBoxSavesTheTypedValue() {
    apptest::SettingsFile file;
    PageEditor e;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.psn"));
    // Building the scene may have marked the document as modified. With the flag cleared, Save can
    // be available below just because of the typed text, which is not yet in the model.
    e.Doc().SetModifiedFlag(false);
    const Ui::CPropertyBackground& f = e.BackgroundPage()->Form();
    e.Type(f.minWidthEdit, QStringLiteral("400"));
    // The typed value already makes Save available, as from the toolbar.
    QVERIFY(e.frame.IsEnabledNow(cmd::kSave));
    // This is the answer to the file dialog that Save opens for a project without a path.
    e.prompt.files = {path.toStdString()};
    QTest::keyClick(f.minWidthEdit, Qt::Key_S, Qt::ControlModifier);
    // The box still has the focus, so Save itself must commit the 400 before writing. The check of
    // the file then proves the order: a commit after the write would leave the old width on disk.
    QCOMPARE(e.Doc().GetBackground()->GetMinWidth(), 400);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("MinWidth=\"400\""));
    QVERIFY(!e.Doc().IsModified());
    // Ctrl+Z reaches the main window too, not the edit box's own undo.
    const int steps = e.Steps();
    QVERIFY(steps > 0);
    f.minWidthEdit->setFocus();
    QTest::keyClick(f.minWidthEdit, Qt::Key_Z, Qt::ControlModifier);
    // The undo takes back the committed width, 400 to 310, and the page follows the model although
    // its box has the focus.
    QCOMPARE(e.Doc().GetBackground()->GetMinWidth(), 310);
    QCOMPARE(f.minWidthEdit->text(), QStringLiteral("310"));
  }

  void applyPendingEditsCommitsTheFocusedControl() {
    apptest::SettingsFile file;
    PageEditor e;
    const Ui::CPropertyBackground& f = e.BackgroundPage()->Form();
    e.Type(f.curWidthEdit, QStringLiteral("420"));
    // Commits in place: the model gets the 420 while the focus and the box stay as they were, so
    // the user can go on typing.
    e.view->ApplyPendingEdits();
    QCOMPARE(e.Doc().GetDesignWidth(), 420);
    QVERIFY(f.curWidthEdit->hasFocus());
  }

  void backgroundSizesAndTheirLimits() {
    apptest::SettingsFile file;
    PageEditor e;
    const Ui::CPropertyBackground& f = e.BackgroundPage()->Form();
    // The scene starts at its default minimum of 310 x 230 with a design area of the same size, so
    // neither button has anything to do.
    QVERIFY(!f.defaultMinButton->isEnabled());
    QVERIFY(!f.setMinimumButton->isEnabled());
    const int steps = e.Steps();
    // 49 and 50 lie on both sides of the lowest width: 49 reverts to 310 without a step, 50 is
    // accepted.
    e.Type(f.minWidthEdit, QStringLiteral("49"));
    e.Tab(f.minWidthEdit);
    QCOMPARE(f.minWidthEdit->text(), QStringLiteral("310"));
    QCOMPARE(e.Steps(), steps);
    e.Type(f.minWidthEdit, QStringLiteral("50"));
    e.Tab(f.minWidthEdit);
    QCOMPARE(e.Doc().GetBackground()->GetMinWidth(), 50);
    // With a minimum width of 50 both buttons have work: the minimum differs from its default, and
    // the current width of 310 is above the minimum.
    QVERIFY(f.defaultMinButton->isEnabled());
    QVERIFY(f.setMinimumButton->isEnabled());
    // The current size may not go below the minimum.
    e.Type(f.curHeightEdit, QStringLiteral("229"));
    e.Tab(f.curHeightEdit);
    QCOMPARE(f.curHeightEdit->text(), QStringLiteral("230"));
    QCOMPARE(e.Doc().GetDesignHeight(), 230);
    QTest::mouseClick(f.setMinimumButton, Qt::LeftButton);
    QCOMPARE(e.Doc().GetDesignWidth(), 50);
    QCOMPARE(f.curWidthEdit->text(), QStringLiteral("50"));
    // Restoring the default raises the minimum to 310 and takes the design width of 50 up with it,
    // because the current size may not be below the minimum. Both changes share one undo step.
    QTest::mouseClick(f.defaultMinButton, Qt::LeftButton);
    QCOMPARE(e.Doc().GetBackground()->GetMinWidth(), 310);
    QCOMPARE(e.Doc().GetDesignWidth(), 310);
    // The three steps are the minimum width of 50, the shrink to the minimum and the return to the
    // default. The refused 49 and 229 added none.
    QCOMPARE(e.Steps(), steps + 3);
    // While the canvas drags the design area the page shows the dragged size only.
    e.Doc().UpdateAllViews(nullptr, Hint::DesignAreaTracking, Rect{0, 0, 310, 230});
    QCOMPARE(f.curWidthEdit->text(), QStringLiteral("310"));
    // The button follows the dragged size too: 310 x 230 equals the minimum and disables it, while
    // 500 x 260 below enables it. The document keeps its own width of 310 throughout.
    QVERIFY(!f.setMinimumButton->isEnabled());
    e.Doc().UpdateAllViews(nullptr, Hint::DesignAreaTracking, Rect{0, 0, 500, 260});
    QCOMPARE(f.curWidthEdit->text(), QStringLiteral("500"));
    QVERIFY(f.setMinimumButton->isEnabled());
    QCOMPARE(e.Doc().GetDesignWidth(), 310);
  }

  void numbersThatAreNoNumbersOrTooLargeAreRefusedWithAMessage() {
    apptest::SettingsFile file;
    PageEditor e;
    const Ui::CPropertyBackground& f = e.BackgroundPage()->Form();
    const int steps = e.Steps();
    struct Case {
      const char* text;
      std::string message;
    };
    // 3000000000 does not fit a signed 32-bit number and 1000000 does; both are over the limit of
    // 16384 and must give the same message.
    const Case cases[] = {{"abc", std::string(str::PropsNotUnsigned)},
                          {"3000000000", FillIn(str::PropsNumberTooLarge, "16384")},
                          {"1000000", FillIn(str::PropsNumberTooLarge, "16384")}};
    for (const Case& c : cases) {
      // Earlier messages are dropped so that the comparison sees just the one from this case.
      e.prompt.events.clear();
      e.Type(f.curWidthEdit, QString::fromUtf8(c.text));
      e.Tab(f.curWidthEdit);
      QCOMPARE(e.prompt.MessageTexts(), std::vector<std::string>{c.message});
      // Unlike a size below the minimum, which reverts silently, this input stays in the box with
      // the focus on it, so the user can correct it.
      QVERIFY(f.curWidthEdit->hasFocus());
      QCOMPARE(f.curWidthEdit->text(), QString::fromUtf8(c.text));
      QCOMPARE(e.Doc().GetDesignWidth(), 310);
      QCOMPARE(e.Steps(), steps);
    }
  }

  void imageSizeZeroIsRefusedAndTheOtherEditsCommitOnce() {
    apptest::SettingsFile file;
    PageEditor e;
    CSceneImage* image = e.scene.b;
    const Ui::CPropertySceneImage& f = e.ImagePage(image)->Form();
    QCOMPARE(f.widthEdit->text(), QStringLiteral("40"));
    // The image already has its original width of 40, so there is no size to go back to. The
    // button becomes usable once the width is 60.
    QVERIFY(!f.originalSizeButton->isEnabled());
    const Rect before = image->GetRect();
    const int steps = e.Steps();
    for (QLineEdit* edit : {f.widthEdit, f.heightEdit}) {
      e.Type(edit, QStringLiteral("0"));
      e.Tab(edit);
      // A zero in either box leaves the whole rectangle alone, not just the side that was typed.
      QCOMPARE(image->GetRect(), before);
      QCOMPARE(e.Steps(), steps);
    }
    QCOMPARE(f.widthEdit->text(), QStringLiteral("40"));
    e.Type(f.widthEdit, QStringLiteral("60"));
    e.Tab(f.widthEdit);
    QCOMPARE(image->GetWidth(), 60);
    // A new width moves the right edge; the left one stays in place.
    QCOMPARE(image->GetRect().left, before.left);
    QCOMPARE(e.Steps(), steps + 1);
    QVERIFY(f.originalSizeButton->isEnabled());
    QTest::mouseClick(f.originalSizeButton, Qt::LeftButton);
    QCOMPARE(image->GetWidth(), 40);
    QCOMPARE(e.Steps(), steps + 2);
    e.Tick(f.hiddenCheck);
    // The check box is the inverse of the stored value: ticking "hidden" sets visible to false.
    QVERIFY(!image->GetCurrentState().GetVisible());
    QCOMPARE(e.Steps(), steps + 3);
    // The fill mode starts stretched: clicking that radio again records nothing.
    QVERIFY(f.stretchRadio->isChecked());
    e.Tick(f.stretchRadio);
    QCOMPARE(e.Steps(), steps + 3);
    e.Tick(f.tileRadio);
    // Tiling is stored as alignment 0.
    QCOMPARE(image->GetAlign(), 0);
    QCOMPARE(e.Steps(), steps + 4);
    // Stretch disables the anchor and fixes both distances.
    QVERIFY(f.horiAnchorCombo->isEnabled());
    e.Tick(f.horiStretchRadio);
    QVERIFY(image->IsHoriStretch());
    QVERIFY(!f.horiAnchorCombo->isEnabled());
    const CCoordinateView::Fixed fixed = e.view->ImagePage()->Diagram()->FixedEdges();
    // Stretching across holds both the left and the right distance. The vertical direction was not
    // touched and still holds the top one alone.
    QVERIFY(fixed.left && fixed.right);
    QVERIFY(fixed.top && !fixed.bottom);
  }

  void anchorComboAndTheDiagramAtAnotherWindowSize() {
    apptest::SettingsFile file;
    PageEditor e;
    CSceneImage* image = e.scene.c;
    const Point o = e.Doc().GetDesignOrigin();
    // The position is given from the design area's origin, which puts the image 100 from its left
    // edge. The numbers below depend on that.
    image->SetRect(o.x + 100, o.y + 20, 50, 30);
    CPropertySceneImage* page = e.ImagePage(image);
    const Ui::CPropertySceneImage& f = page->Form();
    f.horiAnchorCombo->setFocus();
    const int steps = e.Steps();
    // Two Down keys pass through anchor 1 to anchor 2, the centre. Each stop is committed, hence
    // two undo steps.
    QTest::keyClick(f.horiAnchorCombo, Qt::Key_Down);
    QTest::keyClick(f.horiAnchorCombo, Qt::Key_Down);
    QCOMPARE(image->GetHoriAnchor(), 2);
    QCOMPARE(e.Steps(), steps + 2);
    // A design area dragged to 620 wide: the centred image's left becomes 225.
    e.Doc().UpdateAllViews(nullptr, Hint::DesignAreaTracking, Rect{0, 0, 620, 230});
    // The centre keeps its share of the width. It lies at 100 + 25 = 125 of 310, which becomes 250
    // of 620, and half the image width less gives 225.
    QCOMPARE(page->Diagram()->ShownRect().left, 225);
    QCOMPARE(page->Diagram()->WindowWidth(), 620);
    // The diagram showed a forecast; the image itself has not moved.
    QCOMPARE(image->GetRect().left, 100);
    // An image dragged on the canvas shows where it would go.
    e.Doc().UpdateAllViews(nullptr, Hint::ImageTracking, Rect{5, 6, 55, 36});
    QCOMPARE(page->Diagram()->ShownRect(), (Rect{5, 6, 55, 36}));
    // This hint speaks of the image, so the diagram returns to the document's own design width
    // instead of keeping the 620 from the drag before.
    QCOMPARE(page->Diagram()->WindowWidth(), 310);
  }

  void editsHoldOffWhileTheActionIsPreviewed() {
    apptest::SettingsFile file;
    PageEditor e;
    CSceneImage* image = e.scene.a;
    const Ui::CPropertySceneImage& f = e.ImagePage(image)->Form();
    // The text is typed before the preview starts, so there is a pending edit when the controls
    // are switched off.
    e.Type(f.nameEdit, QStringLiteral("typed"));
    e.scene.action->SetPlaying(true);
    QVERIFY(!f.nameEdit->isEnabled());
    QVERIFY(!f.widthEdit->isEnabled());
    QVERIFY(!f.hiddenCheck->isEnabled());
    const int steps = e.Steps();
    // A commit during the preview must not change the image: the name is still "a" and no step is
    // recorded, although "typed" was waiting in the box.
    e.view->ApplyPendingEdits();
    QCOMPARE(image->GetName(), std::string("a"));
    QCOMPARE(e.Steps(), steps);
    e.scene.action->SetPlaying(false);
    QVERIFY(f.nameEdit->isEnabled());
    // The action page keeps its preview switch.
    const Ui::CPropertyAction& a = e.ActionPage()->Form();
    QCOMPARE(a.previewButton->text(), Q(str::PropsPreviewAction));
    // The same button starts and stops the preview, so it has to stay enabled while the name and
    // sound controls beside it are off.
    QTest::mouseClick(a.previewButton, Qt::LeftButton);
    QVERIFY(e.scene.action->IsPlaying());
    QCOMPARE(a.previewButton->text(), Q(str::PropsStopAction));
    QVERIFY(!a.nameEdit->isEnabled());
    QVERIFY(!a.soundCombo->isEnabled());
    QTest::mouseClick(a.previewButton, Qt::LeftButton);
    QVERIFY(!e.scene.action->IsPlaying());
    QVERIFY(a.nameEdit->isEnabled());
    e.Doc().SelectObject(e.scene.empty);
    QVERIFY(!a.previewButton->isEnabled());
  }

  void closingTheProjectDropsEveryTarget() {
    apptest::SettingsFile file;
    PageEditor e;
    const Ui::CPropertyBackground& f = e.BackgroundPage()->Form();
    // The 77 is left uncommitted on purpose, so the page holds pending text at the moment its
    // target goes away.
    e.Type(f.minWidthEdit, QStringLiteral("77"));
    e.Doc().OnNewDocument();
    QCOMPARE(e.view->CurrentPage(), nullptr);
    // Pages that were not created yet are null and pass. The others must have let go of their
    // object and be hidden.
    for (CPropertyDlg* p : std::initializer_list<CPropertyDlg*>{
             e.view->ScenePage(), e.view->ActionPage(), e.view->BackgroundPage(), e.view->ImagePage()})
      QVERIFY(!p || (!p->GetTarget() && !p->isVisible()));
    // A background change of the next project does not reach the freed one.
    e.Doc().OpenEmptyProject();
    e.Doc().GetBackground()->SetMinSize(333, 230);
    QVERIFY(!e.view->BackgroundPage()->GetTarget());
    // The box still shows 77, so the 333 of the new background was not loaded. Reading it through
    // f also relies on the page outliving the project it was showing.
    QCOMPARE(f.minWidthEdit->text(), QStringLiteral("77"));
  }

  void aDeletedTargetTakesItsPageAway() {
    apptest::SettingsFile file;
    PageEditor e;
    // Undoing an image's addition deletes it under its page.
    CSceneImage* added = e.scene.action->AddImage(e.scene.picture);
    e.ImagePage(added);
    QCOMPARE(e.view->CurrentPage()->GetTarget(), added);
    // Adding the image was the last recorded change, so one undo step takes back exactly that.
    e.Doc().UndoStep();
    // The undone image is marked as deleted but not yet freed, which is why it can still be asked
    // here.
    QVERIFY(added->IsDeleted());
    // Either result is accepted: no page at all, or a page for some other object.
    QVERIFY(!e.view->CurrentPage() || e.view->CurrentPage()->GetTarget() != added);
    QVERIFY(!e.view->ImagePage()->isVisible());
  }

  void colourComboPickAndSilentSet() {
    apptest::SettingsFile file;
    PageEditor e;
    CPropertyBackground* page = e.BackgroundPage();
    CColorCombo* combo = page->ColorCombos()[1];
    QSignalSpy spy(combo, &CColorCombo::ColorChanged);
    // Setting the colour from code must stay silent. If it sent the signal, loading a page could
    // look like a choice by the user.
    combo->SetColor(0x00FF00);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(combo->toolTip(), QStringLiteral("#00FF00"));
    const int steps = e.Steps();
    QTest::mouseClick(combo, Qt::LeftButton);
    CColorPickerPopup* popup = combo->Picker();
    QVERIFY(popup->isVisible());
    // 16 columns of 12 pixels plus the closing border make 193, and a margin of 2 on both sides
    // gives 197.
    QCOMPARE(popup->width(), 197);
    // Swatch 4 (blue, 0000FF) at row 0, column 4: its inside picks it.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(2 + 4 * 12 + 6, 2 + 6));
    QVERIFY(!popup->isVisible());
    QCOMPARE(spy.count(), 1);
    // Blue reads as 0xFF0000 because the stored colours have blue in the high byte, as 0x00BBGGRR.
    // The tool tip above uses the order RRGGBB.
    QCOMPARE(combo->GetColor(), 0xFF0000u);
    QCOMPARE(e.Doc().GetBackground()->GetFriendColor(), 0xFF0000u);
    QCOMPARE(e.Steps(), steps + 1);
    // The page's button goes through the colour dialog.
    e.prompt.colors = {0x010203u};
    // The chosen colour must arrive in the model and also in the matching combo, number 5, as one
    // undo step.
    QTest::mouseClick(page->Form().sysMsgColorButton, Qt::LeftButton);
    QCOMPARE(e.Doc().GetBackground()->GetSysMsgColor(), 0x010203u);
    QCOMPARE(page->ColorCombos()[5]->GetColor(), 0x010203u);
    QCOMPARE(e.Steps(), steps + 2);
  }

  void paletteBordersEmptyCellsAndBlack() {
    CColorCombo combo;
    combo.resize(80, 22);
    combo.show();
    CColorPickerPopup* popup = combo.Picker();
    popup->Open(&combo);
    // Seven full rows of 16 swatches and 10 in the last row make 122.
    QCOMPARE(popup->Palette().size(), size_t(122));
    // Eight rows of 12 pixels plus the closing border make 97, and the margins of 2 above and
    // below give 101.
    QCOMPARE(CColorPickerPopup::PaletteHeight(), 101);
    struct Case {
      QPoint at;  // client coordinates of the swatch area
      std::optional<uint32_t> color;
    };
    // A swatch begins with its border at 12 * column, 12 * row, so adding 6 lands in its middle.
    // These points leave out the popup's margin of 2 pixels, which the mouse presses further down
    // have to add. The result is optional because black is 0x000000 and must differ from "no
    // swatch here".
    const Case cases[] = {
        {{6, 6}, 0x0000FFu},                        // red, 0x00BBGGRR
        {{12, 6}, std::nullopt},                    // border between the first two swatches
        {{6, 12}, std::nullopt},                    // border between two rows
        {{0, 6}, std::nullopt},                     // the outer pixels
        {{15 * 12 + 6, 12 + 6}, 0x000000u},         // inside the black swatch
        {{15 * 12, 12 + 6}, std::nullopt},          // the black swatch's left border
        {{9 * 12 + 6, 7 * 12 + 6}, 0x123862u},      // the last swatch, 623812
        {{10 * 12 + 6, 7 * 12 + 6}, std::nullopt},  // the empty end of the last row
        {{15 * 12 + 6, 7 * 12 + 6}, std::nullopt},
        {{193, 6}, std::nullopt},
    };
    for (const Case& c : cases) QCOMPARE(popup->ColorAt(c.at), c.color);
    // A press on a border keeps it open; one outside closes it without a colour.
    QSignalSpy spy(&combo, &CColorCombo::ColorChanged);
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(2 + 12, 2 + 6));
    QVERIFY(popup->isVisible());
    // This point lies in the empty end of the last row, which is inside the popup and so does not
    // close it.
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(2 + 10 * 12 + 6, 2 + 7 * 12 + 6));
    QVERIFY(popup->isVisible());
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(-20, 40));
    QVERIFY(!popup->isVisible());
    // Closing also lets go of the palette, so it is there just while the popup is open.
    QVERIFY(!popup->HasPalette());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(combo.GetColor(), 0xFFFFFFu);
  }

  void paletteFromTheKeyboardAndOtherColours() {
    test::FakePrompt prompt;
    CColorCombo combo;
    // The "more colours" button asks this function and hands it the current colour to start from.
    combo.SetColorChooser([&](uint32_t initial) { return prompt.ChooseColor(initial); });
    combo.show();
    QSignalSpy spy(&combo, &CColorCombo::ColorChanged);
    combo.SetColor(0x000000);
    combo.showPopup();
    CColorPickerPopup* popup = combo.Picker();
    // The black swatch (index 31) starts highlighted.
    QCOMPARE(popup->Highlighted(), 31);
    QTest::keyClick(popup, Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Left);
    // Up goes back one row of 16, from 31 to 15, and Left goes on to 14.
    QCOMPARE(popup->Highlighted(), 14);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(combo.GetColor(), 0x8D8D8Du);
    QCOMPARE(spy.count(), 1);
    combo.showPopup();
    // Escape closes the popup without a choice, so the signal count stays at 1. The popup object
    // is kept between openings, which lets this pointer be used again.
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QCOMPARE(spy.count(), 1);
    combo.showPopup();
    QVERIFY(popup->MoreButton()->isVisible());
    prompt.colors = {0xABCDEFu};
    QTest::mouseClick(popup->MoreButton(), Qt::LeftButton);
    QCOMPARE(combo.GetColor(), 0xABCDEFu);
    QCOMPARE(spy.count(), 2);
    // The chooser received the combo's colour at that time, the grey picked by keyboard. The
    // prompt notes it as a decimal number.
    QCOMPARE(prompt.events.back().text, std::to_string(0x8D8D8D));
  }

  void paletteOpensInsideTheScreen() {
    const QRect screen(0, 0, 1024, 768);
    const QSize size(197, 127);
    bool below = false;
    struct Case {
      QRect combo;
      QPoint at;
      bool below;
    };
    // The second combo ends at 950 + 60 = 1010, so the popup starts at 813; from 950 it would
    // reach 1147 on a screen 1024 wide. Below the last combo it would end at 720 + 127 = 847,
    // beyond 768, so it goes above and starts at 573.
    const Case cases[] = {
        {QRect(100, 100, 80, 20), QPoint(100, 120), true},
        // Near the right edge: right edges aligned.
        {QRect(950, 100, 60, 20), QPoint(1010 - 197, 120), true},
        // Wider than the space to its left: at the screen's left edge.
        {QRect(-10, 100, 40, 20), QPoint(0, 120), true},
        // Near the bottom: above the combo.
        {QRect(100, 700, 80, 20), QPoint(100, 700 - 127), false},
    };
    for (const Case& c : cases) {
      QCOMPARE(CColorPickerPopup::Placement(c.combo, screen, size, &below), c.at);
      QCOMPARE(below, c.below);
    }
    // And a real combo at the bottom-right corner of its screen.
    CColorCombo combo;
    combo.resize(60, 20);
    const QRect avail = combo.screen()->geometry();
    // The combo is 60 x 20, which leaves about 10 pixels to its right and below it. The popup has
    // to move both left and up.
    combo.move(avail.right() - 70, avail.bottom() - 30);
    combo.show();
    combo.showPopup();
    const QRect popup = combo.Picker()->geometry();
    const QRect box(combo.mapToGlobal(QPoint(0, 0)), combo.size());
    QCOMPARE(popup.right(), box.right());
    // QRect's bottom is the last row inside the rectangle, so one less than the combo's top means
    // that the two touch without overlapping.
    QCOMPARE(popup.bottom(), box.top() - 1);
    // Moving back over the combo keeps it open; moving away closes it.
    auto moveTo = [&](QPoint global) {
      QWidget* picker = combo.Picker();
      // The event goes straight to the popup with a position mapped into it, so the real mouse
      // pointer plays no part.
      QMouseEvent move(QEvent::MouseMove, picker->mapFromGlobal(QPointF(global)), QPointF(global),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(picker, &move);
    };
    moveTo(box.center());
    QVERIFY(combo.Picker()->isVisible());
    // Three pixels above the bottom right corner is still on the combo, so the popup must stay.
    moveTo(box.bottomRight() + QPoint(0, -3));
    QVERIFY(combo.Picker()->isVisible());
    // The popup is 197 wide and ends level with the combo's right edge, so 300 pixels up and to
    // the left is outside both.
    moveTo(box.topLeft() - QPoint(300, 300));
    QVERIFY(!combo.Picker()->isVisible());
  }
};

QTEST_MAIN(PropertyViewTest)
#include "PropertyViewTest.moc"
