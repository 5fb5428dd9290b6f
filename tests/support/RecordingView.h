#pragma once
// A view that writes down every hint it receives, for tests that check what the views
// were told.
#include <string>
#include <utility>
#include <vector>

#include "document/DocView.h"
#include "document/PelioSceneDoc.h"

namespace pelio::test {

struct HintEvent {
  IDocView* sender;
  Hint hint;
  CSceneObject* object;
};

class RecordingView : public IDocView {
 public:
  explicit RecordingView(CPelioSceneDoc* doc = nullptr) : doc_(doc) {
    if (doc_) doc_->AddView(this);
  }
  ~RecordingView() override {
    if (doc_) doc_->RemoveView(this);
  }
  RecordingView(const RecordingView&) = delete;
  RecordingView& operator=(const RecordingView&) = delete;

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override {
    events.push_back({sender, hint, object});
  }
  void OnTrack(IDocView* sender, Hint hint, const Rect& rect) override {
    events.push_back({sender, hint, nullptr});
    rects.push_back(rect);
  }

  // The hint numbers in order.
  std::vector<int> Hints() const {
    std::vector<int> out;
    for (const auto& e : events) out.push_back(static_cast<int>(e.hint));
    return out;
  }
  // The hints that came with object, in order.
  std::vector<int> HintsFor(const CSceneObject* object) const {
    std::vector<int> out;
    for (const auto& e : events)
      if (e.object == object) out.push_back(static_cast<int>(e.hint));
    return out;
  }
  void Clear() {
    events.clear();
    rects.clear();
  }

  std::vector<HintEvent> events;
  std::vector<Rect> rects;

 private:
  CPelioSceneDoc* doc_;
};

}  // namespace pelio::test
