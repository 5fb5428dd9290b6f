// The chat-window preview on a real document: opened by its command, resized as a chat
// window is, playing an action picked from its list, following an edit made in the
// editor, and never writing into the project's folder.
#include <QComboBox>
#include <QDir>
#include <QTest>

#include "AppTestSupport.h"
#include "model/KeyFrame.h"
#include "model/UndoGroup.h"
#include "preview/ChatPreviewWnd.h"
#include "shell/CommandIds.h"
#include "support/MediaFixtures.h"

using namespace pelio;

namespace {

// Within a few levels: the pictures are JPEG.
bool Near(QRgb got, QRgb want) {
  return std::abs(qRed(got) - qRed(want)) <= 8 && std::abs(qGreen(got) - qGreen(want)) <= 8 &&
         std::abs(qBlue(got) - qBlue(want)) <= 8;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWindow = qRgb(0x20, 0x40, 0x60);

void PlaceKey(CSceneImage* image, int t, int left, int top, int hori = 0, bool animate = false) {
  CKeyFrame* key = image->FindKeyFrame(t) ? image->FindKeyFrame(t) : image->AddKeyFrame(t);
  key->SetLeft(left);
  key->SetTop(top);
  key->SetVisible(true);
  key->SetAnimate(animate);
  key->SetHoriStretch(hori);
  image->RefreshState(0);
}

// A saved project in folder: a red square anchored to the right edge in the background,
// and an action moving a blue square from left 0 to left 100 in 4 units of 50 ms.
struct Project {
  QTemporaryDir folder;
  CSceneImage* anchored = nullptr;
  CSceneImage* mover = nullptr;

  explicit Project(CPelioSceneDoc& doc) {
    doc.OpenEmptyProject();
    CBackground* bg = doc.GetBackground();
    bg->SetBKColor(0x604020);
    const std::string red = folder.filePath("red.jpg").toStdString();
    const std::string blue = folder.filePath("blue.jpg").toStdString();
    test::WriteJpeg(red, 20, 20, {255, 0, 0});
    test::WriteJpeg(blue, 10, 10, {0, 0, 255});
    anchored = bg->AddImage(test::AddPicture(doc, "red", 20, 20, red));
    anchored->AssignSize(20, 20);
    PlaceKey(anchored, 0, 280, 10, 1);
    CAction* action = doc.GetActionList()->AddAction();
    action->AssignName("move");
    action->SetAnimationInterval(50);
    action->SetLoopAnimation(true);
    mover = action->AddImage(test::AddPicture(doc, "blue", 10, 10, blue));
    mover->AssignSize(10, 10);
    PlaceKey(mover, 0, 0, 100, 0, true);
    PlaceKey(mover, 4, 100, 100);
    doc.SaveProject(folder.filePath("p.psn").toStdString());
  }

  QStringList Files() const { return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

}  // namespace

class ChatPreviewTest : public QObject {
  Q_OBJECT
 private slots:
  void resizesPlaysAndFollowsEdits() {
    apptest::SettingsFile settings;
    apptest::Editor e;
    Project project(e.Doc());
    const QStringList files = project.Files();
    QVERIFY(files.contains(QStringLiteral("p.psn")));

    e.frame.UpdateCommandUI();
    QAction* command = e.frame.Action(cmd::kChatPreview);
    QVERIFY(command && command->isEnabled());
    command->trigger();
    auto* preview = e.frame.findChild<CChatPreviewWnd*>();
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    // It starts at the design size.
    QCOMPARE(preview->ChatWindowSize(), QSize(310, 230));
    QCOMPARE(preview->windowTitle(), QStringLiteral("聊天窗口预览 - 310 x 230"));
    QImage p = preview->Picture();
    QVERIFY(Near(p.pixel(280, 10), kRed));
    QVERIFY(Near(p.pixel(279, 10), kWindow));

    // Wider: play --window 500x300 puts the anchored square at left 280 + 500 - 310 = 470.
    preview->ResizeChatWindow(QSize(500, 300));
    QTRY_COMPARE(preview->ChatWindowSize(), QSize(500, 300));
    QCOMPARE(preview->windowTitle(), QStringLiteral("聊天窗口预览 - 500 x 300"));
    p = preview->Picture();
    QCOMPARE(p.size(), QSize(500, 300));
    QVERIFY(Near(p.pixel(470, 10), kRed));
    QVERIFY(Near(p.pixel(489, 29), kRed));
    QVERIFY(Near(p.pixel(469, 10), kWindow));
    QVERIFY(Near(p.pixel(280, 10), kWindow));
    // Never smaller than the background's minimum, the design size of a new project.
    preview->ResizeChatWindow(QSize(100, 50));
    QTRY_COMPARE(preview->ChatWindowSize(), QSize(310, 230));
    preview->ResizeChatWindow(QSize(500, 300));
    QTRY_COMPARE(preview->ChatWindowSize(), QSize(500, 300));

    // Picking the action plays it: the blue square moves right from left 0 and loops.
    QComboBox* picker = preview->ActionPicker();
    QCOMPARE(picker->count(), 2);
    QCOMPARE(picker->itemText(1), QStringLiteral("move"));
    QVERIFY(!Near(preview->Picture().pixel(2, 102), kBlue));
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    QCOMPARE(preview->Session().Action(), 0);
    QVERIFY(Near(preview->Picture().pixel(2, 102), kBlue));
    QTRY_VERIFY(Near(preview->Picture().pixel(52, 102), kBlue));  // unit 2
    QTRY_VERIFY(Near(preview->Picture().pixel(2, 102), kBlue));   // back at unit 0
    QVERIFY(Near(preview->Picture().pixel(470, 10), kRed));       // the size holds while it plays

    // An edit in the editor shows at once, without saving: the square no longer anchored,
    // moved to left 200, in one undo step.
    {
      CUndoGroup group(&e.Doc());
      project.anchored->SetHoriAnchor(0);
      const Point origin = e.Doc().GetDesignOrigin();  // MoveTo takes canvas coordinates
      project.anchored->MoveTo(origin.x + 200, origin.y + 10);
    }
    QTRY_VERIFY(Near(preview->Picture().pixel(200, 10), kRed));
    QVERIFY(Near(preview->Picture().pixel(470, 10), kWindow));
    QCOMPARE(preview->Session().Action(), 0);
    QVERIFY(e.Doc().IsModified());
    e.Doc().UndoStep();
    QTRY_VERIFY(Near(preview->Picture().pixel(470, 10), kRed));

    // Nothing was written beside the project.
    QCOMPARE(project.Files(), files);
    preview->close();
    QTRY_VERIFY(!e.frame.findChild<CChatPreviewWnd*>());
  }

  void closingTheProjectEmptiesThePreview() {
    apptest::SettingsFile settings;
    apptest::Editor e;
    Project project(e.Doc());
    e.frame.UpdateCommandUI();
    e.frame.Action(cmd::kChatPreview)->trigger();
    auto* preview = e.frame.findChild<CChatPreviewWnd*>();
    QVERIFY(preview);
    QVERIFY(preview->Session().IsLoaded());
    e.Doc().CloseProject();
    QTRY_VERIFY(!preview->Session().IsLoaded());
    QCOMPARE(preview->ActionPicker()->count(), 1);
    preview->Picture();  // draws without a scene
  }
};

QTEST_MAIN(ChatPreviewTest)
#include "ChatPreviewTest.moc"
