// The whole history under random edits: from a seed, a random scene takes thousands of
// random edits interleaved with undo, redo and saves. After every undo the model must be
// what it was before the step undone, after every redo what it was after the step, and
// the modified flag must be clear exactly at the saved state.
//
// PELIO_HISTORY_SEEDS=n runs n more seeds from PELIO_HISTORY_SEED_BASE (1000);
// PELIO_HISTORY_STEPS=n changes the steps per seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "document/ModelDump.h"
#include "document/UndoManager.h"
#include "model/Action.h"
#include "support/RandomScene.h"
#include "support/RecordingView.h"
#include "support/RelayingView.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

struct Snapshot {
  std::string live;  // what undo restores
  // Deleted objects included: what redo restores. Undoing an addition leaves the object
  // behind, so this is the dump last seen at that state.
  std::string full;
};

Snapshot Take(const CPelioSceneDoc& doc) {
  DumpOptions options;
  options.transient = false;
  options.imageRuntimeIds = false;
  options.deleted = false;
  Snapshot s;
  s.live = DumpModel(doc, options);
  options.deleted = true;
  s.full = DumpModel(doc, options);
  return s;
}

// The first line where two dumps differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool ga = static_cast<bool>(std::getline(sa, la));
    bool gb = static_cast<bool>(std::getline(sb, lb));
    if (!ga && !gb) return "(equal)";
    if (!ga || !gb || la != lb)
      return "line " + std::to_string(line) + ":\n  got:      " + (ga ? la : "<end>") +
             "\n  expected: " + (gb ? lb : "<end>");
  }
}

// Runs one seed; returns an empty text on success, else what went wrong and where.
std::string RunHistory(uint32_t seed, int steps) {
  CPelioSceneDoc doc;
  doc.OpenEmptyProject();
  test::RecordingView view(&doc);  // views hear everything; nothing must crash
  test::RelayingView canvas(doc);  // design-size edits move the images as in the editor
  test::RandomScene random(seed);
  random.Build(doc);
  CUndoManager& undo = *doc.GetUndoManager();
  if (undo.GetEntryCount() != 0) return "building recorded history";

  std::vector<Snapshot> states{Take(doc)};
  int current = 0;
  int saved = 0;  // the state the file holds; -1 once it cannot be reached again
  std::string last = "start";
  auto where = [&](int step) {
    return "seed " + std::to_string(seed) + ", step " + std::to_string(step) + " (" + last + "): ";
  };

  for (int step = 0; step < steps; ++step) {
    view.Clear();
    int roll = random.Int(0, 99);
    if (roll < 18) {
      last = "undo";
      if (!doc.CanUndoNow()) continue;
      // What redo must come back to, deleted leftovers of later undone steps included.
      states[static_cast<size_t>(current)].full = Take(doc).full;
      doc.UndoStep();
      --current;
      Snapshot now = Take(doc);
      if (now.live != states[static_cast<size_t>(current)].live)
        return where(step) + FirstDifference(now.live, states[static_cast<size_t>(current)].live);
      states[static_cast<size_t>(current)].full = now.full;
    } else if (roll < 30) {
      last = "redo";
      if (!doc.CanRedoNow()) continue;
      doc.RedoStep();
      ++current;
      Snapshot now = Take(doc);
      if (now.full != states[static_cast<size_t>(current)].full)
        return where(step) + FirstDifference(now.full, states[static_cast<size_t>(current)].full);
    } else if (roll < 32) {
      last = "save";
      doc.SetModifiedFlag(false);
      undo.MarkAllModified();
      saved = current;
    } else {
      int before = undo.UndoStepCount();
      bool modifiedBefore = doc.IsModified();
      last = random.Edit(doc);
      if (undo.GetGroupDepth() != 0) return where(step) + "group left open";
      int after = undo.UndoStepCount();
      Snapshot now = Take(doc);
      if (after == before) {
        if (now.full != states[static_cast<size_t>(current)].full)
          return where(step) + "changed the model without an undo step: " +
                 FirstDifference(now.full, states[static_cast<size_t>(current)].full);
        if (doc.IsModified() != modifiedBefore) return where(step) + "modified flag changed without a step";
      } else if (after == before + 1) {
        if (undo.RedoStepCount() != 0) return where(step) + "redo history kept after an edit";
        states.resize(static_cast<size_t>(current) + 1);
        if (saved > current) saved = -1;
        states.push_back(now);
        ++current;
        if (!doc.IsModified()) return where(step) + "an edit left the document unmodified";
      } else {
        return where(step) + "one edit made " + std::to_string(after - before) + " steps";
      }
    }
    if (undo.UndoStepCount() != current) return where(step) + "step count out of line";
    if (doc.IsModified() != (current != saved))
      return where(step) + "modified flag " + (doc.IsModified() ? "set" : "clear") + " at state " +
             std::to_string(current) + ", saved " + std::to_string(saved);
  }
  // Unwinding the whole history comes back to the scene as built.
  last = "unwinding";
  doc.SelectObject(doc.GetSceneInfo());  // stops any preview
  while (current > 0) {
    if (CAction* playing = doc.GetCurrentAction()) playing->SetPlaying(false);
    if (!doc.CanUndoNow()) return where(steps) + "undo refused";
    doc.UndoStep();
    --current;
    std::string live = Take(doc).live;
    if (live != states[static_cast<size_t>(current)].live)
      return where(steps) + "at state " + std::to_string(current) + " " +
             FirstDifference(live, states[static_cast<size_t>(current)].live);
  }
  if (undo.CanUndo()) return where(steps) + "history longer than the steps taken";
  return {};
}

TEST(HistoryFuzzTest, RandomEditsUndoAndRedoExactly) {
  const int steps = EnvInt("PELIO_HISTORY_STEPS", 3000);
  for (uint32_t seed : {1u, 2u, 3u, 20240601u}) {
    std::string failure = RunHistory(seed, steps);
    EXPECT_TRUE(failure.empty()) << failure;
  }
}

TEST(HistoryFuzzTest, MoreSeedsOnRequest) {
  const int extra = EnvInt("PELIO_HISTORY_SEEDS", 0);
  if (extra <= 0) GTEST_SKIP() << "set PELIO_HISTORY_SEEDS to run more seeds";
  const int steps = EnvInt("PELIO_HISTORY_STEPS", 3000);
  for (int i = 0; i < extra; ++i) {
    uint32_t seed = static_cast<uint32_t>(EnvInt("PELIO_HISTORY_SEED_BASE", 1000) + i);
    std::string failure = RunHistory(seed, steps);
    ASSERT_TRUE(failure.empty()) << failure;
  }
}

}  // namespace
}  // namespace pelio
