/*
 * Docks a CElementsView in a CSizingBar; View() casts back without a check, so what the
 * constructor hands to SetView must stay a CElementsView.
 */
#include "shell/ElementsBar.h"

#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/ElementsView.h"
#include "shell/QtText.h"

namespace pelio {

CElementsBar::CElementsBar(QWidget* parent)
    : CSizingBar(Q(str::ShellCaptionElements), QSize(160, 500), barid::kElementsBar, parent) {
  auto* view = new CElementsView(this);
  view->setObjectName(Q(str::ShellElementsViewName));
  SetView(view, true);
}

CElementsView* CElementsBar::View() const {
  return static_cast<CElementsView*>(GetView());
}

}  // namespace pelio
