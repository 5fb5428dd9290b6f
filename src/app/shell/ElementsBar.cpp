#include "shell/ElementsBar.h"

#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/ElementsView.h"

namespace pelio {

CElementsBar::CElementsBar(QWidget* parent)
    : CSizingBar(CCommandTable::ToQt(str::ShellCaptionElements), QSize(160, 500), barid::kElementsBar,
                 parent) {
  auto* view = new CElementsView(this);
  view->setObjectName(CCommandTable::ToQt(str::ShellElementsViewName));
  SetView(view, true);
}

CElementsView* CElementsBar::View() const {
  return static_cast<CElementsView*>(GetView());
}

}  // namespace pelio
