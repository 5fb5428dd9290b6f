/*
 * Hosts the property view in a sizing bar: the constructor hands the view to the base class, and
 * View() reads it back from there.
 */
#include "shell/PropertyBar.h"

#include "properties/PropertyView.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

CPropertyBar::CPropertyBar(QWidget* parent)
    : CSizingBar(Q(str::ShellCaptionProperty), QSize(kDefaultWidth, 600), barid::kPropertyBar, parent) {
  auto* view = new CPropertyView(this);
  view->setObjectName(Q(str::ShellPropertyViewName));
  SetView(view, false);
}

CPropertyView* CPropertyBar::View() const {
  // The cast relies on the constructor having installed a CPropertyView.
  return static_cast<CPropertyView*>(GetView());
}

}  // namespace pelio
