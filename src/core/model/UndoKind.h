#pragma once
// What an undo entry records about its object.
namespace pelio {

enum class UndoKind : int {
  None = -1,
  Added = 0,
  Deleted = 1,
  Modified = 2,
  Reordered = 3,
};

}  // namespace pelio
