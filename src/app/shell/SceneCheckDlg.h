#pragma once
// The scene check's findings as a list: kind and message, one row each. Double-clicking a
// row (or Enter on it) makes its object the current one and closes the dialog, so the user
// lands where the fix is made.
#include <QDialog>
#include <vector>

#include "generation/SceneCheck.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace pelio {

class CPelioSceneDoc;

class CSceneCheckDlg : public QDialog {
  Q_OBJECT
 public:
  // Runs the check on doc at once; the findings stay as they were found.
  explicit CSceneCheckDlg(CPelioSceneDoc& doc, QWidget* parent = nullptr);

  QTreeWidget* List() const { return list_; }
  const std::vector<SceneFinding>& Findings() const { return findings_; }
  // What a double-click on row does.
  void ActivateRow(int row);

 private:
  CPelioSceneDoc& doc_;
  std::vector<SceneFinding> findings_;
  QTreeWidget* list_ = nullptr;
};

}  // namespace pelio
