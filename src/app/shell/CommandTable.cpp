/*
 * Holds the editor's commands and menus as constant tables and makes the QActions from them. A
 * menu names its commands by id alone, so an id links a menu entry, a row of kCommands and the
 * action that BuildActions files under it. The tables keep references to texts, and BuildActions
 * reads these when it runs; actions already made keep the texts they were given.
 */
#include "shell/CommandTable.h"

#include <QAction>
#include <QKeySequence>

#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

using namespace cmd;

// The columns follow CommandInfo: id, menu text, accelerator, prompt, tooltip, picture, button
// text, then the two flags, which are false where a row leaves them out. Delete has to write its
// first flag as false to reach the second. Ids must differ from row to row, since Find stops at
// the first match and BuildActions keeps one action per id.
const CommandInfo kCommands[] = {
    {kNew, str::CmdNewMenu, "Ctrl+N", str::CmdNewPrompt, str::CmdNewTip, "new", str::CmdNewButton},
    {kOpen, str::CmdOpenMenu, "Ctrl+O", str::CmdOpenPrompt, str::CmdOpenTip, "open", str::CmdOpenButton},
    {kImport, str::CmdImportMenu, "", str::CmdImportPrompt, str::CmdImportTip, "", ""},
    {kClose, str::CmdCloseMenu, "Ctrl+W", str::CmdClosePrompt, str::CmdCloseTip, "", ""},
    {kSave, str::CmdSaveMenu, "Ctrl+S", str::CmdSavePrompt, str::CmdSaveTip, "save", str::CmdSaveButton},
    {kSaveAs, str::CmdSaveAsMenu, "Ctrl+Shift+S", str::CmdSaveAsPrompt, str::CmdSaveAsTip, "", ""},
    {kRecentFile, str::CmdRecentMenu, "", str::CmdRecentPrompt, "", "", ""},
    {kExit, str::CmdExitMenu, "Ctrl+Q", str::CmdExitPrompt, str::CmdExitTip, "", ""},
    {kUndo, str::CmdUndoMenu, "Ctrl+Z", str::CmdUndoPrompt, str::CmdUndoTip, "undo", str::CmdUndoButton},
    {kRedo, str::CmdRedoMenu, "Ctrl+Y|Ctrl+Shift+Z", str::CmdRedoPrompt, str::CmdRedoTip, "redo", str::CmdRedoButton},
    {kAddImage, str::CmdAddImageMenu, "", str::CmdAddImagePrompt, str::CmdAddImageTip, "", ""},
    {kAddSound, str::CmdAddSoundMenu, "", str::CmdAddSoundPrompt, str::CmdAddSoundTip, "", ""},
    {kAddMedia, "", "", str::CmdAddMediaPrompt, str::CmdAddMediaTip, "add", str::CmdAddMediaButton},
    {kDelete, str::CmdDeleteMenu, "Del", str::CmdDeletePrompt, str::CmdDeleteTip, "delete",
     str::CmdDeleteButton, false, true},
    {kUp, str::CmdUpMenu, "", str::CmdUpPrompt, str::CmdUpTip, "up", str::CmdUpButton},
    {kDown, str::CmdDownMenu, "", str::CmdDownPrompt, str::CmdDownTip, "down", str::CmdDownButton},
    {kFront, str::CmdFrontMenu, "", str::CmdFrontPrompt, str::CmdFrontTip, "front", str::CmdFrontButton},
    {kBack, str::CmdBackMenu, "", str::CmdBackPrompt, str::CmdBackTip, "back", str::CmdBackButton},
    {kReloadAll, str::CmdReloadMenu, "", str::CmdReloadPrompt, str::CmdReloadTip, "", ""},
    {kImportImages, "", "", str::CmdImportImagesPrompt, str::CmdImportImagesTip, "import_image",
     str::CmdImportImagesButton},
    {kGenerate, str::CmdGenerateMenu, "Ctrl+R", str::CmdGeneratePrompt, str::CmdGenerateTip, "generate",
     str::CmdGenerateButton},
    {kPack, str::CmdPackMenu, "", str::CmdPackPrompt, str::CmdPackTip, "pack", str::CmdPackButton},
    {kCheckScene, str::CmdCheckSceneMenu, "", str::CmdCheckScenePrompt, str::CmdCheckSceneTip, "", ""},
    {kAddAction, str::CmdAddActionMenu, "", str::CmdAddActionPrompt, str::CmdAddActionTip, "add_action",
     str::CmdAddActionButton},
    {kDeleteAction, str::CmdDeleteActionMenu, "", str::CmdDeleteActionPrompt, str::CmdDeleteActionTip, "",
     ""},
    {kPreview, str::CmdPreviewMenu, "", str::CmdPreviewPrompt, str::CmdPreviewTip, "preview",
     str::CmdPreviewButton},
    {kChatPreview, str::CmdChatPreviewMenu, "", str::CmdChatPreviewPrompt, str::CmdChatPreviewTip,
     "chat_preview", str::CmdChatPreviewButton},
    {kToggleToolBar, str::CmdToolBarMenu, "", str::CmdToolBarPrompt, str::CmdToolBarTip, "", "", true},
    {kToggleOperationBar, str::CmdOperationBarMenu, "", str::CmdOperationBarPrompt, str::CmdOperationBarTip,
     "", "", true},
    {kToggleStatusBar, str::CmdStatusBarMenu, "", str::CmdStatusBarPrompt, str::CmdStatusBarTip, "", "",
     true},
    {kToggleComponentsBar, str::CmdComponentsBarMenu, "", str::CmdComponentsBarPrompt,
     str::CmdComponentsBarTip, "", "", true},
    {kToggleElementsBar, str::CmdElementsBarMenu, "", str::CmdElementsBarPrompt, str::CmdElementsBarTip, "",
     "", true},
    {kTogglePropertyBar, str::CmdPropertyBarMenu, "", str::CmdPropertyBarPrompt, str::CmdPropertyBarTip, "",
     "", true},
    {kHelpCenter, str::CmdHelpCenterMenu, "F1", str::CmdHelpCenterPrompt, "", "", ""},
    {kFeedback, str::CmdFeedbackMenu, "", str::CmdFeedbackPrompt, "", "", ""},
    {kAbout, str::CmdAboutMenu, "", "", "", "", ""},
    {kOptions, str::CmdOptionsMenu, "", str::CmdOptionsPrompt, "", "", ""},
    {kZoomIn, str::CanvasZoomInMenu, "Ctrl++", str::CanvasZoomInPrompt, "", "", ""},
    {kZoomOut, str::CanvasZoomOutMenu, "Ctrl+-", str::CanvasZoomOutPrompt, "", "", ""},
    {kZoomActual, str::CanvasZoomActualMenu, "Ctrl+0", str::CanvasZoomActualPrompt, "", "", ""},
    {kShowMotionPath, str::CanvasMotionPathMenu, "", str::CanvasMotionPathPrompt, "", "", "", true},
};

// In this and the following lists a 0 is a separator, so no command may have the id 0. Each other
// number needs a row in kCommands, or Find and the map of BuildActions have nothing for it.
const int kFileMenu[] = {kNew, kOpen, kImport, kClose, 0, kSave, kSaveAs, 0, kRecentFile, 0, kExit};
const int kEditMenu[] = {kUndo, kRedo,  0,     kAddImage, kAddSound,  kDelete, 0,       kUp,
                         kDown, kFront, kBack, 0,         kReloadAll, 0,       kOptions};
const int kSceneMenu[] = {kGenerate, kPack, 0, kCheckScene};
const int kActionMenu[] = {kAddAction, kDeleteAction, kPreview, kChatPreview};
const int kViewMenu[] = {kToggleToolBar,
                         kToggleOperationBar,
                         kToggleStatusBar,
                         0,
                         kToggleComponentsBar,
                         kToggleElementsBar,
                         kTogglePropertyBar,
                         0,
                         kZoomIn,
                         kZoomOut,
                         kZoomActual,
                         0,
                         kShowMotionPath};
const int kHelpMenu[] = {kHelpCenter, kFeedback, 0, kAbout};

// The entries stand in menu bar order. Each one only points at its id list, so the lists must live
// as long as this table, which their static storage ensures.
const MenuInfo kMenus[] = {
    {str::MenuFile, kFileMenu},     {str::MenuEdit, kEditMenu}, {str::MenuScene, kSceneMenu},
    {str::MenuAction, kActionMenu}, {str::MenuView, kViewMenu}, {str::MenuHelp, kHelpMenu},
};

}  // namespace

std::span<const CommandInfo> CCommandTable::Commands() {
  return kCommands;
}

std::span<const MenuInfo> CCommandTable::Menus() {
  return kMenus;
}

// A linear search that gives a pointer into the static table, so it stays valid and the caller
// must not delete it. Null means that the id has no row, as with the separator's 0 or ids used
// only in context menus, such as kStartPreview.
const CommandInfo* CCommandTable::Find(int id) {
  for (const auto& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

std::map<int, QAction*> CCommandTable::BuildActions(QObject* parent) {
  std::map<int, QAction*> out;
  for (const auto& c : kCommands) {
    auto* a = new QAction(parent);
    a->setData(c.id);
    // The commands that exist only on toolbars, kAddMedia and kImportImages, have no menu text and
    // take their button text as the action's name.
    a->setText(Q(c.menuText.empty() ? c.buttonText : c.menuText));
    // Without an icon text of its own Qt derives one from the action's text, so it is set only
    // where the table has a button text.
    if (!c.buttonText.empty()) a->setIconText(Q(c.buttonText));
    if (!c.accel.empty()) {
      QList<QKeySequence> keys;
      // "Ctrl+Y|Ctrl+Shift+Z" becomes two sequences, of which the menu shows the first. The bar is
      // the separator because a plus occurs inside the sequences, as in "Ctrl++".
      for (const QString& k : Q(c.accel).split(QLatin1Char('|'))) keys << QKeySequence(k);
      a->setShortcuts(keys);
    }
    a->setStatusTip(Q(c.prompt));
    // Without a tooltip of its own Qt would show the menu text; an empty prompt keeps
    // the status bar at rest instead.
    a->setToolTip(Q(c.tooltip.empty() ? c.buttonText : c.tooltip));
    a->setCheckable(c.checkable);
    // With the application-wide context a shortcut works whichever pane has the focus. Delete gets
    // the narrow widget context instead, so that the key press can reach the focused pane, as
    // CComponentsView::keyPressEvent expects.
    a->setShortcutContext(c.accelShownOnly ? Qt::WidgetShortcut : Qt::ApplicationShortcut);
    // The map only refers to the actions; parent owns them and deletes them, after which the
    // pointers here are dead.
    out[c.id] = a;
  }
  return out;
}

}  // namespace pelio
