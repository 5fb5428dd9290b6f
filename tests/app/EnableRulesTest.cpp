// The enable rules of the command table, case by case.
#include <QTest>
#include <functional>

#include "shell/CommandIds.h"
#include "shell/EnableRules.h"

// Lets a CommandState travel inside a QVariant, which is how Qt Test stores the state column and
// hands it back to rules(). The macro has to stand at global scope, so the type is named with its
// namespace.
Q_DECLARE_METATYPE(pelio::CommandState)

using namespace pelio;

namespace {

// Builds a state with a project and a library, then lets the caller alter it. The change runs
// last, so a row can also take back a default, as the one that sets hasLibrary to false does.
CommandState OpenWith(std::function<void(CommandState&)> change) {
  CommandState s;
  s.open = true;
  s.hasLibrary = true;
  // OpenWith({}) passes an empty std::function, and calling that would throw
  // std::bad_function_call.
  if (change) change(s);
  return s;
}

}  // namespace

// Most checks are rows in one table: rules_data() pairs a command and a state with the expected
// answer, and rules() asks IsCommandEnabled about each. Check marks and preview captions are not
// yes-or-no answers, so they have their own tests.
class EnableRulesTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test ties this to rules() by the _data suffix, so the two must be renamed together.
  void rules_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<CommandState>("state");
    QTest::addColumn<bool>("enabled");
    // Values must be streamed in the order the columns were added and with exactly their types.
    // The int parameter makes every command id match the "id" column.
    auto row = [](const char* name, int id, CommandState s, bool on) {
      QTest::newRow(name) << id << s << on;
    };
    const CommandState closed;
    row("new always", cmd::kNew, closed, true);
    row("open always", cmd::kOpen, closed, true);
    row("about always", cmd::kAbout, closed, true);
    row("close needs a project", cmd::kClose, closed, false);
    row("close when open", cmd::kClose, OpenWith({}), true);
    row("generate needs a project", cmd::kGenerate, closed, false);
    row("save unmodified", cmd::kSave, OpenWith({}), false);
    row("save modified", cmd::kSave, OpenWith([](auto& s) { s.modified = true; }), true);
    row("undo with history", cmd::kUndo, OpenWith([](auto& s) { s.canUndo = true; }), true);
    // canUndo stays true, so the running preview alone accounts for the different result from the
    // row above.
    row("undo during preview", cmd::kUndo, OpenWith([](auto& s) {
          s.canUndo = true;
          s.previewRunning = true;
        }),
        false);
    row("redo without history", cmd::kRedo, OpenWith({}), false);
    row("add image to background", cmd::kAddImage,
        OpenWith([](auto& s) { s.selection = SelectionKind::Background; }), true);
    row("add image to the scene", cmd::kAddImage,
        OpenWith([](auto& s) { s.selection = SelectionKind::Scene; }), false);
    row("add sound without library", cmd::kAddSound, OpenWith([](auto& s) {
          s.selection = SelectionKind::Action;
          s.hasLibrary = false;
        }),
        false);
    row("add media during preview", cmd::kAddMedia, OpenWith([](auto& s) {
          s.selection = SelectionKind::Image;
          s.previewRunning = true;
        }),
        false);
    row("up for a middle image", cmd::kUp, OpenWith([](auto& s) { s.selection = SelectionKind::Image; }),
        true);
    // The end flags block one direction each: frontmost stops Up, and rearmost stops Back but
    // leaves Front enabled.
    row("up for the frontmost", cmd::kUp, OpenWith([](auto& s) {
          s.selection = SelectionKind::Image;
          s.imageIsFrontmost = true;
        }),
        false);
    row("to back for the rearmost", cmd::kBack, OpenWith([](auto& s) {
          s.selection = SelectionKind::Image;
          s.imageIsRearmost = true;
        }),
        false);
    row("to front for the rearmost", cmd::kFront, OpenWith([](auto& s) {
          s.selection = SelectionKind::Image;
          s.imageIsRearmost = true;
        }),
        true);
    row("down for an action", cmd::kDown, OpenWith([](auto& s) { s.selection = SelectionKind::Action; }),
        false);
    // Nothing sets libraryHasLiveElement here. The next row differs in that flag alone, so an open
    // library is not enough for a reload.
    row("reload with only deleted elements", cmd::kReloadAll, OpenWith({}), false);
    row("reload with an element", cmd::kReloadAll, OpenWith([](auto& s) { s.libraryHasLiveElement = true; }),
        true);
    row("delete action", cmd::kDeleteAction, OpenWith([](auto& s) { s.selection = SelectionKind::Action; }),
        true);
    row("delete action during preview", cmd::kDeleteAction, OpenWith([](auto& s) {
          s.selection = SelectionKind::Action;
          s.previewRunning = true;
        }),
        false);
    // The chat-window preview only reads the project, even while an action is previewed.
    row("chat preview without a project", cmd::kChatPreview, CommandState{}, false);
    row("chat preview during an action preview", cmd::kChatPreview,
        OpenWith([](auto& s) { s.previewRunning = true; }), true);
    // A current action without a live image has nothing to preview, so both flags are needed.
    row("preview without images", cmd::kPreview, OpenWith([](auto& s) { s.hasCurrentAction = true; }), false);
    row("preview with an image", cmd::kPreview, OpenWith([](auto& s) {
          s.hasCurrentAction = true;
          s.currentActionHasLiveImage = true;
        }),
        true);
    // The state is built without OpenWith, so this row also shows that recent files can be opened
    // while no project is.
    row(
        "recent files when listed", cmd::kRecentFile,
        [] {
          CommandState s;
          s.recentFiles = true;
          return s;
        }(),
        true);
    // Delete follows the focus.
    row("delete without focus", cmd::kDelete, OpenWith([](auto& s) { s.selection = SelectionKind::Image; }),
        false);
    row("delete in the property bar", cmd::kDelete, OpenWith([](auto& s) {
          s.focus = FocusArea::PropertyBar;
          s.selection = SelectionKind::Image;
        }),
        false);
    // The library looks at its own selection flag, librarySelectedElement, and not at the
    // selection kind the other panes use.
    row("delete in the library with a selection", cmd::kDelete, OpenWith([](auto& s) {
          s.focus = FocusArea::ElementsBar;
          s.librarySelectedElement = true;
        }),
        true);
    row("delete in the library without", cmd::kDelete,
        OpenWith([](auto& s) { s.focus = FocusArea::ElementsBar; }), false);
    row("delete an action in the tree", cmd::kDelete, OpenWith([](auto& s) {
          s.focus = FocusArea::ComponentsBar;
          s.selection = SelectionKind::Action;
        }),
        true);
    // Same selection as the row above with another focus, and the answer flips: an action can be
    // deleted from the tree but not from the canvas.
    row("delete an action on the canvas", cmd::kDelete, OpenWith([](auto& s) {
          s.focus = FocusArea::Canvas;
          s.selection = SelectionKind::Action;
        }),
        false);
    row("delete an image in the layer list", cmd::kDelete, OpenWith([](auto& s) {
          s.focus = FocusArea::LayerList;
          s.selection = SelectionKind::Image;
        }),
        true);
    row("delete an image during preview", cmd::kDelete, OpenWith([](auto& s) {
          s.focus = FocusArea::Canvas;
          s.selection = SelectionKind::Image;
          s.previewRunning = true;
        }),
        false);
    // Fixes everything a keyframe deletion needs except the time and the keyframe flag, so the
    // three rows below vary just those two. At 12 with a keyframe Delete is enabled; at 0 it stays
    // disabled even though a keyframe is there.
    auto grid = [](int time, bool keyFrame) {
      return OpenWith([=](auto& s) {
        s.focus = FocusArea::FrameGrid;
        s.hasCurrentAction = true;
        s.currentActionHasLastImage = true;
        s.currentTime = time;
        s.keyFrameAtCurrentTime = keyFrame;
      });
    };
    row("delete a keyframe", cmd::kDelete, grid(12, true), true);
    row("delete the keyframe at 0", cmd::kDelete, grid(0, true), false);
    row("delete where no keyframe is", cmd::kDelete, grid(12, false), false);
    row("delete anywhere else", cmd::kDelete, OpenWith([](auto& s) {
          s.focus = FocusArea::Other;
          s.selection = SelectionKind::Image;
        }),
        false);
    // Focus and library selection match the row that allows deletion, so the answer turns on there
    // being no open project.
    row(
        "delete with no project", cmd::kDelete,
        [] {
          CommandState s;
          s.focus = FocusArea::ElementsBar;
          s.librarySelectedElement = true;
          return s;
        }(),
        false);
  }

  // Runs once per row. A failed comparison ends that row only, and the report gives the row's
  // name.
  void rules() {
    QFETCH(int, id);
    QFETCH(CommandState, state);
    QFETCH(bool, enabled);
    QCOMPARE(IsCommandEnabled(id, state), enabled);
  }

  // The optional has three outcomes: true and false are the two positions of a toggle, while an
  // empty one means the command has no check mark. Comparing with std::optional<bool>(false) keeps
  // "unchecked" apart from "not checkable".
  void viewTogglesCarryChecks() {
    CommandState s;
    s.elementsBarVisible = false;
    QCOMPARE(CommandCheck(cmd::kToggleElementsBar, s), std::optional<bool>(false));
    QCOMPARE(CommandCheck(cmd::kToggleToolBar, s), std::optional<bool>(true));
    QVERIFY(!CommandCheck(cmd::kNew, s).has_value());
  }

  // Both captions switch with previewRunning. The menu text also carries the "(&P)" mnemonic,
  // which the button text must not have.
  void previewTextFollowsThePreview() {
    CommandState s;
    QCOMPARE(PreviewMenuText(s), std::string("预览动作(&P)"));
    QCOMPARE(PreviewButtonText(s), std::string("预览动作"));
    s.previewRunning = true;
    QCOMPARE(PreviewMenuText(s), std::string("停止动作(&P)"));
    QCOMPARE(PreviewButtonText(s), std::string("停止动作"));
  }
};

QTEST_MAIN(EnableRulesTest)
#include "EnableRulesTest.moc"
