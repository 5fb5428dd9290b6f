/*
 * Wraps a CComponentsView in a docking bar under the id kComponentsBar and hands that view back to
 * callers.
 */
#include "shell/ComponentsBar.h"

#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/ComponentsView.h"
#include "shell/QtText.h"

namespace pelio {

CComponentsBar::CComponentsBar(QWidget* parent)
    : CSizingBar(Q(str::ShellCaptionComponents), QSize(160, 100), barid::kComponentsBar, parent) {
  auto* view = new CComponentsView(this);
  view->setObjectName(Q(str::ShellComponentsViewName));
  SetView(view, true);
}

// The cast relies on the constructor having given SetView a CComponentsView.
CComponentsView* CComponentsBar::View() const {
  return static_cast<CComponentsView*>(GetView());
}

}  // namespace pelio
