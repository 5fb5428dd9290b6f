// The components tree as a view of the document: its items, the selection rules of
// clicks and keys, the context menus and the drops.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "model/ElementsLibrary.h"
#include "model/SceneInfo.h"
#include "shell/CommandIds.h"
#include "shell/ComponentsBar.h"
#include "shell/ComponentsView.h"
#include "support/MediaFixtures.h"

using namespace pelio;
using apptest::Editor;
using apptest::SmallScene;

namespace {

// The first-column texts of the direct children, top to bottom; deeper levels are left out.
QStringList Labels(const QTreeWidgetItem* parent) {
  QStringList out;
  for (int i = 0; i < parent->childCount(); ++i) out << parent->child(i)->text(0);
  return out;
}

// The ids of a popup's items, 0 for separators, and the grayed ones.
struct MenuShape {
  std::vector<int> ids;
  std::set<int> grayed;
};

// Separators keep their place in ids as 0, so ids[i] describes menu.actions()[i]. The tests rely
// on this when they trigger an item by its index.
MenuShape ShapeOf(const QMenu& menu) {
  MenuShape shape;
  for (QAction* a : menu.actions()) {
    shape.ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
    if (!a->isSeparator() && !a->isEnabled()) shape.grayed.insert(a->data().toInt());
  }
  return shape;
}

// An editor whose document already holds the small scene. The order matters: the Editor base is
// built first, then scene fills its document, then tree is fetched from its frame.
struct TreeEditor : Editor {
  SmallScene scene{Doc()};
  CComponentsView* tree = frame.ComponentsBar()->View();
  TreeEditor() {
    // An item under a collapsed parent has no rectangle on screen, so Click would have nowhere to
    // aim.
    tree->expandAll();
    QCoreApplication::processEvents();
  }
  // Runs before the Editor base is torn down, so the changes a test made no longer count as
  // unsaved by then.
  ~TreeEditor() { Doc().SetModifiedFlag(false); }
  QTreeWidgetItem* Item(const CSceneObject* object) { return tree->FindItem(object); }
  // Sends a real press and release to the middle of the object's item. The QVERIFY leaves only
  // this helper: when the item is missing the failure is recorded, but the calling test goes on.
  void Click(const CSceneObject* object, Qt::KeyboardModifiers mods = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    QTreeWidgetItem* item = Item(object);
    QVERIFY(item);
    QTest::mouseClick(tree->viewport(), button, mods, tree->visualItemRect(item).center());
  }
  // Compared in the order of picking, not of the tree: clicking a and then b is expected to give
  // {a, b}, though the tree lists b above a.
  std::vector<CSceneImage*> Selection(const CSceneContainer* c) const { return c->GetSelection(); }
};

}  // namespace

class ComponentsViewTest : public QObject {
  Q_OBJECT
 private slots:
  // Uses a plain Editor instead of TreeEditor, because the tree must be seen empty before the
  // first project and again after closing it.
  void newProjectShowsTheSceneAndItsBackground() {
    apptest::SettingsFile file;
    Editor e;
    CComponentsView* tree = e.frame.ComponentsBar()->View();
    QCOMPARE(tree->topLevelItemCount(), 0);
    e.frame.OnCommand(cmd::kNew);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("新场景"));
    QCOMPARE(Labels(tree->topLevelItem(0)), QStringList{QStringLiteral("背景")});
    // From the tree's menu a new action is appended and the selection stays.
    CSceneObject* before = e.Doc().GetCurrentObject();
    tree->RunCommand(cmd::kAddAction);
    QCOMPARE(Labels(tree->topLevelItem(0)), (QStringList{QStringLiteral("背景"), QStringLiteral("动作01")}));
    QCOMPARE(e.Doc().GetCurrentObject(), before);
    // With an empty library reloading everything is grayed in every popup.
    for (int i = 0; i < 2; ++i) {
      // Pass 0 takes the scene's own item, pass 1 the action just added, which is child 1 after
      // the background.
      auto menu = tree->BuildContextMenu(i == 0 ? tree->topLevelItem(0) : tree->topLevelItem(0)->child(1));
      QVERIFY(menu);
      QVERIFY(ShapeOf(*menu).grayed.count(cmd::kReloadAll));
    }
    // The added action changed the document. With the flag cleared, closing has no changes to ask
    // about, and no answer is queued here for such a question.
    e.Doc().SetModifiedFlag(false);
    e.frame.OnCommand(cmd::kClose);
    QCOMPARE(tree->topLevelItemCount(), 0);
  }

  void itemsFollowTheModel() {
    apptest::SettingsFile file;
    TreeEditor t;
    QTreeWidgetItem* root = t.tree->topLevelItem(0);
    QCOMPARE(Labels(root),
             (QStringList{QStringLiteral("背景"), QStringLiteral("动作01"), QStringLiteral("动作02")}));
    QCOMPARE(Labels(t.Item(t.scene.action)), (QStringList{"c", "b", "a"}));
    QCOMPARE(Labels(t.Item(t.Doc().GetBackground())), QStringList{"bg"});
    // Moving an image in the stacking order rebuilds the tree and keeps the selection.
    t.scene.action->SelectImage(t.scene.a, true);
    QVERIFY(t.Doc().BringToFront());
    // The front image is listed first: a goes from the last place to the first, while c and b keep
    // their order.
    QCOMPARE(Labels(t.Item(t.scene.action)), (QStringList{"a", "c", "b"}));
    // The item is looked up afresh, since one kept from before the rebuild may no longer exist.
    // For the same reason root is not used again below.
    QCOMPARE(t.tree->currentItem(), t.Item(t.scene.a));
    // A deleted image loses its item; undo puts it back in its place.
    t.scene.action->SelectImage(t.scene.c, true);
    // Only c goes, although a was selected before: selecting c replaced that selection. c stands
    // in the middle, so an undo that put it back at either end would show.
    t.scene.action->DeleteSelectedImages();
    QCOMPARE(Labels(t.Item(t.scene.action)), (QStringList{"a", "b"}));
    t.Doc().UndoStep();
    QCOMPARE(Labels(t.Item(t.scene.action)), (QStringList{"a", "c", "b"}));
    // Renaming changes the label.
    t.scene.empty->SetName("挥手");
    QCOMPARE(t.Item(t.scene.empty)->text(0), QStringLiteral("挥手"));
  }

  // Follows one selection through {b}, {b, a}, {a} and empty. The tree has a single current item,
  // so membership in a multiple selection is asked through IsHighlighted, and the document's
  // current object is checked alongside.
  void ctrlClickAddsAndRemovesImages() {
    apptest::SettingsFile file;
    TreeEditor t;
    CAction* action = t.scene.action;
    t.Click(t.scene.b);
    QCOMPARE(t.Selection(action), std::vector<CSceneImage*>{t.scene.b});
    QCOMPARE(t.Doc().GetCurrentObject(), t.scene.b);
    t.Click(t.scene.a, Qt::ControlModifier);
    QCOMPARE(t.Selection(action), (std::vector<CSceneImage*>{t.scene.b, t.scene.a}));
    QVERIFY(t.tree->IsHighlighted(t.Item(t.scene.a)));
    QVERIFY(t.tree->IsHighlighted(t.Item(t.scene.b)));
    QVERIFY(!t.tree->IsHighlighted(t.Item(t.scene.c)));
    // Ctrl-clicking a selected image again takes it out; the tree moves to the rest.
    t.Click(t.scene.b, Qt::ControlModifier);
    QCOMPARE(t.Selection(action), std::vector<CSceneImage*>{t.scene.a});
    QCOMPARE(t.tree->currentItem(), t.Item(t.scene.a));
    QCOMPARE(t.Doc().GetCurrentObject(), t.scene.a);
    QVERIFY(!t.tree->IsHighlighted(t.Item(t.scene.b)));
    // Taking out the last one leaves the action itself.
    t.Click(t.scene.a, Qt::ControlModifier);
    QVERIFY(t.Selection(action).empty());
    QCOMPARE(t.tree->currentItem(), t.Item(action));
    QCOMPARE(t.Doc().GetCurrentObject(), action);
  }

  // A selection lives in one container. With a and c of the action selected, Ctrl-click on the
  // background's image does not add to them but leaves that image selected alone.
  void ctrlClickInAnotherContainerStartsAfresh() {
    apptest::SettingsFile file;
    TreeEditor t;
    t.Click(t.scene.a);
    t.Click(t.scene.c, Qt::ControlModifier);
    t.Click(t.scene.bgImage, Qt::ControlModifier);
    QCOMPARE(t.Selection(t.Doc().GetBackground()), std::vector<CSceneImage*>{t.scene.bgImage});
    QCOMPARE(t.Doc().GetCurrentObject(), t.scene.bgImage);
    QVERIFY(!t.tree->IsHighlighted(t.Item(t.scene.a)));
  }

  void rightClickKeepsAMultipleSelection() {
    apptest::SettingsFile file;
    TreeEditor t;
    t.Click(t.scene.a);
    t.Click(t.scene.b, Qt::ControlModifier);
    // Only the press is sent, so the selection has to be settled by then. The popup is built
    // directly below and never opened, as an open menu would wait for input.
    QTest::mousePress(t.tree->viewport(), Qt::RightButton, Qt::NoModifier,
                      t.tree->visualItemRect(t.Item(t.scene.a)).center());
    QCOMPARE(t.Selection(t.scene.action), (std::vector<CSceneImage*>{t.scene.a, t.scene.b}));
    auto menu = t.tree->BuildContextMenu(t.Item(t.scene.a));
    QVERIFY(menu);
    QCOMPARE(ShapeOf(*menu).ids,
             (std::vector<int>{cmd::kAddImage, cmd::kDeleteImage, 0, cmd::kReloadImages}));
    // The image menu's delete takes every selected image.
    menu->actions()[1]->trigger();
    // Deleted images can still be asked: they are marked as deleted and remain as objects.
    QVERIFY(t.scene.a->IsDeleted() && t.scene.b->IsDeleted());
    QCOMPARE(Labels(t.Item(t.scene.action)), QStringList{"c"});
    // An image outside the selection is selected alone.
    t.Click(t.scene.bgImage);
    QTest::mousePress(t.tree->viewport(), Qt::RightButton, Qt::NoModifier,
                      t.tree->visualItemRect(t.Item(t.scene.c)).center());
    QCOMPARE(t.Selection(t.scene.action), std::vector<CSceneImage*>{t.scene.c});
    QCOMPARE(t.Doc().GetCurrentObject(), t.scene.c);
  }

  void actionMenuDuringAPreview() {
    apptest::SettingsFile file;
    TreeEditor t;
    // Place 6 is the preview item, the only one that differs between the idle and the playing
    // menu. It is both swapped and triggered by that index below.
    const std::vector<int> idle = {
        cmd::kAddAction, cmd::kDeleteAction, 0, cmd::kAddImage, cmd::kAddSound, 0, cmd::kStartPreview, 0,
        cmd::kReloadAll};
    t.Click(t.scene.action);
    auto menu = t.tree->BuildContextMenu(t.Item(t.scene.action));
    QCOMPARE(ShapeOf(*menu).ids, idle);
    // Reloading everything is enabled here because the scene brings library elements; with an
    // empty library it would be grayed.
    QVERIFY(ShapeOf(*menu).grayed.empty());
    menu->actions()[6]->trigger();
    QVERIFY(t.scene.action->IsPlaying());

    // Built again because a menu keeps the items it was built with; the first one still offers to
    // start.
    menu = t.tree->BuildContextMenu(t.Item(t.scene.action));
    std::vector<int> playing = idle;
    playing[6] = cmd::kStopPreview;
    QCOMPARE(ShapeOf(*menu).ids, playing);
    QCOMPARE(ShapeOf(*menu).grayed, (std::set<int>{cmd::kDeleteAction, cmd::kAddImage, cmd::kAddSound}));
    // Images of the previewed action can be neither added nor deleted.
    auto imageMenu = t.tree->BuildContextMenu(t.Item(t.scene.a));
    QCOMPARE(ShapeOf(*imageMenu).grayed, (std::set<int>{cmd::kAddImage, cmd::kDeleteImage}));
    // The Delete key does nothing now.
    t.tree->setFocus();
    // The action was clicked at the start, so this key would delete it if no preview were running.
    QTest::keyClick(t.tree, Qt::Key_Delete);
    QVERIFY(!t.scene.action->IsDeleted());
    // Triggers the stop item of the second menu, ending the preview before the editor is torn
    // down.
    menu->actions()[6]->trigger();
    QVERIFY(!t.scene.action->IsPlaying());
  }

  void keysMoveAndDelete() {
    apptest::SettingsFile file;
    TreeEditor t;
    t.Click(t.scene.action);
    t.tree->setFocus();
    // Down moves into the action's images; the document follows when the key comes up.
    QTest::keyClick(t.tree, Qt::Key_Down);
    // c is the first image listed under the action, so one step down lands on it.
    QCOMPARE(t.Doc().GetCurrentObject(), t.scene.c);
    QCOMPARE(t.Selection(t.scene.action), std::vector<CSceneImage*>{t.scene.c});
    // With an image selected the key takes that image and leaves its action in place.
    QTest::keyClick(t.tree, Qt::Key_Delete);
    QVERIFY(t.scene.c->IsDeleted());
    QCOMPARE(Labels(t.Item(t.scene.action)), (QStringList{"b", "a"}));
    // Delete on an action deletes the action.
    t.Click(t.scene.empty);
    QTest::keyClick(t.tree, Qt::Key_Delete);
    QVERIFY(t.scene.empty->IsDeleted());
    // The lookup gives null for an object that no longer has an item.
    QVERIFY(!t.Item(t.scene.empty));
  }

  void filesDroppedOnAnItemGoToItsContainer() {
    apptest::SettingsFile file;
    TreeEditor t;
    const std::string jpeg = (file.Folder() + QStringLiteral("/red.jpg")).toStdString();
    QVERIFY(test::WriteJpeg(jpeg, 8, 6, {200, 0, 0}));
    // Makes another container current, so a drop that went to the current container instead of the
    // item's would be caught.
    t.Doc().SelectObject(t.Doc().GetBackground());
    t.tree->DropFiles(t.Item(t.scene.empty), {jpeg});
    QCOMPARE(t.scene.empty->ImageCount(), 1);
    QCOMPARE(t.Item(t.scene.empty)->childCount(), 1);
    QCOMPARE(t.Doc().GetCurrentObject(), t.scene.empty->ImageAt(0));
    // A project file dropped on any item opens that project instead.
    const std::string project = (file.Folder() + QStringLiteral("/Other.psn")).toStdString();
    {
      // The inner block destroys this second document once the file is saved, before the editor
      // opens it.
      CPelioSceneDoc other;
      other.OpenEmptyProject();
      // A name of its own tells this project from a new one, which is called 新场景.
      other.GetSceneInfo()->SetName("另一个");
      QVERIFY(other.SaveProject(project));
    }
    // The image dropped above left unsaved changes, so opening another project asks about them; No
    // discards them.
    t.prompt.saveChanges.push_back(MsgAnswer::No);
    t.tree->DropFiles(t.Item(t.scene.a), {project});
    QVERIFY(t.Doc().IsOpen());
    QCOMPARE(t.tree->topLevelItem(0)->text(0), QStringLiteral("另一个"));
    // The single child is the background. The scene's pointers belong to the replaced project by
    // now, so only the tree and the document are asked.
    QCOMPARE(t.tree->topLevelItem(0)->childCount(), 1);
  }
};

QTEST_MAIN(ComponentsViewTest)
#include "ComponentsViewTest.moc"
