#pragma once
// The scene's actions in display order (the order of the project file and of the action
// numbers in the runtime scene). Deleted actions keep their place.
#include <memory>
#include <string>
#include <vector>

#include "model/Action.h"

namespace pelio {

class CXmlDoc;

class CActionList {
 public:
  explicit CActionList(CPelioSceneDoc* document);
  ~CActionList();
  CActionList(const CActionList&) = delete;
  CActionList& operator=(const CActionList&) = delete;

  // The first of 动作01, 动作02, ... that no action has, deleted ones included.
  std::string NextActionName() const;
  // A new action with the next free name, appended and recorded (hint 123).
  CAction* AddAction();
  // Appends an action without recording (the project reader).
  CAction* Append(std::unique_ptr<CAction> action);
  // Marks the action deleted and selects the one that takes its place.
  bool DeleteAction(CAction* action);

  // Takes the action out of the list and destroys it; no undo (a project entry that
  // could not be read).
  void EraseAction(CAction* action);

  // The project file's ActionList element.
  bool WriteXml(CXmlDoc& xml) const;
  bool ReadXml(CXmlDoc& xml);

  int ActionCount() const;
  CAction* ActionAt(int visibleIndex) const;
  int IndexOfAction(const CAction* action) const;
  int RawActionCount() const { return static_cast<int>(actions_.size()); }
  CAction* RawActionAt(int index) const;

 private:
  CPelioSceneDoc* document_;
  std::vector<std::unique_ptr<CAction>> actions_;
};

}  // namespace pelio
