#include "shell/PropertyBar.h"

#include "properties/PropertyView.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"

namespace pelio {

CPropertyBar::CPropertyBar(QWidget* parent)
    : CSizingBar(CCommandTable::ToQt(str::ShellCaptionProperty), QSize(290, 600), barid::kPropertyBar,
                 parent) {
  auto* view = new CPropertyView(this);
  view->setObjectName(CCommandTable::ToQt(str::ShellPropertyViewName));
  SetView(view, false);
}

CPropertyView* CPropertyBar::View() const {
  return static_cast<CPropertyView*>(GetView());
}

}  // namespace pelio
