#pragma once
// A canonical text form of the whole model, live and deleted objects alike, one object
// per line. Tests compare dumps to check that undo, redo and file round trips restore
// the model exactly.
#include <string>

namespace pelio {

class CPelioSceneDoc;

struct DumpOptions {
  // Also what is not saved and not undoable: current states and times, selections,
  // the current object, playing flags, the counters and the view origin.
  bool transient = true;
  // The scene images' runtime identifiers (snapshots taken by the history renew the
  // counter, so histories differ there).
  bool imageRuntimeIds = true;
  // The elements' runtime identifiers.
  bool elementRuntimeIds = true;
  // Deleted objects too, every object then named by its raw position. Without them
  // objects are named by their visible position: what a saved file holds, and what undo
  // restores (undoing an addition leaves the object behind, marked deleted).
  bool deleted = true;
};

std::string DumpModel(const CPelioSceneDoc& doc, const DumpOptions& options = {});

}  // namespace pelio
