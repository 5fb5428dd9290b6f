// The scene check in the editor: the list of findings, a double-click selecting the
// finding's object, and Generate asking first when the check finds errors.
#include <QTreeWidget>
#include <QtTest>

#include "AppTestSupport.h"
#include "generation/SceneCheck.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/SceneCheckDlg.h"

using namespace pelio;

class SceneCheckDlgTest : public QObject {
  Q_OBJECT
 private slots:
  void ListsEveryFindingAndSelectsItsObject();
  void GenerateAsksWhenTheCheckFindsErrors();
};

void SceneCheckDlgTest::ListsEveryFindingAndSelectsItsObject() {
  apptest::SettingsFile settings;
  apptest::Editor editor;
  apptest::SmallScene scene(editor.Doc());
  editor.Doc().SelectObject(scene.empty);

  CSceneCheckDlg dialog(editor.Doc(), &editor.frame);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTreeWidget* list = dialog.List();
  const auto& findings = dialog.Findings();
  QCOMPARE(list->topLevelItemCount(), static_cast<int>(findings.size()));
  // The picture's file does not exist, so every image is reported; find image b's row.
  int row = -1;
  for (int i = 0; i < static_cast<int>(findings.size()); ++i)
    if (findings[static_cast<size_t>(i)].object == scene.b) row = i;
  QVERIFY(row >= 0);
  QCOMPARE(list->topLevelItem(row)->text(0), QString::fromUtf8(str::CheckKindError.data(),
                                                               static_cast<qsizetype>(str::CheckKindError.size())));

  list->scrollToItem(list->topLevelItem(row));
  const QRect cell = list->visualItemRect(list->topLevelItem(row));
  // An item view takes a double-click only after the press that picked its item.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  QCOMPARE(editor.Doc().GetCurrentObject(), static_cast<CSceneObject*>(scene.b));
  QVERIFY(!dialog.isVisible());
}

void SceneCheckDlgTest::GenerateAsksWhenTheCheckFindsErrors() {
  apptest::SettingsFile settings;
  apptest::Editor editor;
  apptest::SmallScene scene(editor.Doc());
  editor.Doc().GetSceneInfo()->AssignName("Checked");
  editor.prompt.answers.push_back(MsgAnswer::No);
  editor.frame.OnCommand(cmd::kGenerate);
  const auto messages = editor.prompt.Messages();
  // Only the check's question: answered No, nothing else is asked or written.
  QCOMPARE(static_cast<int>(messages.size()), 1);
  QCOMPARE(messages[0].buttons, MsgButtons::YesNo);
  QVERIFY(messages[0].text.find("/media/pic.gif") != std::string::npos);
}

QTEST_MAIN(SceneCheckDlgTest)
#include "SceneCheckDlgTest.moc"
