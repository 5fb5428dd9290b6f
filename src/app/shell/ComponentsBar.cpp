#include "shell/ComponentsBar.h"

#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/ComponentsView.h"

namespace pelio {

CComponentsBar::CComponentsBar(QWidget* parent)
    : CSizingBar(CCommandTable::ToQt(str::ShellCaptionComponents), QSize(160, 100), barid::kComponentsBar,
                 parent) {
  auto* view = new CComponentsView(this);
  view->setObjectName(CCommandTable::ToQt(str::ShellComponentsViewName));
  SetView(view, true);
}

CComponentsView* CComponentsBar::View() const {
  return static_cast<CComponentsView*>(GetView());
}

}  // namespace pelio
