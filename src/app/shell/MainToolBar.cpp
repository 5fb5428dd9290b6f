/*
 * Keeps the main toolbar's contents as one ordered table of command ids, where 0 marks a
 * separator; the span handed out views static storage, so it never dangles.
 */
#include "shell/MainToolBar.h"

#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

namespace {
using namespace cmd;
const int kRows[] = {kNew,  kOpen, kSave, 0,         kImportImages, kAddAction,   0,
                     kUndo, kRedo, 0,     kGenerate, kPreview,      kChatPreview, kPack};
}  // namespace

CMainToolBar::CMainToolBar(QWidget* parent)
    : CImageToolBar(Q(str::ShellMainToolBarTitle), barid::kMainToolBar, parent) {}

std::span<const int> CMainToolBar::Rows() {
  return kRows;
}

}  // namespace pelio
