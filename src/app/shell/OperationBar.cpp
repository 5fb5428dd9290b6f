/*
 * Keeps the operation toolbar's buttons as a static table in display order, 0 being a separator,
 * which callers can view without building a bar.
 */
#include "shell/OperationBar.h"

#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

namespace {
using namespace cmd;
const int kRows[] = {kAddMedia, kDelete, 0, kUp, kDown, kFront, kBack};
}  // namespace

COperationBar::COperationBar(QWidget* parent)
    : CImageToolBar(Q(str::ShellOperationBarTitle), barid::kOperationBar, parent) {}

std::span<const int> COperationBar::Rows() {
  return kRows;
}

}  // namespace pelio
