#pragma once
// A view that lays the images out again whenever the design size changes, as the canvas
// does, so that core tests see what a design-size edit does in the editor.
#include "document/DocView.h"
#include "document/PelioSceneDoc.h"

namespace pelio::test {

class RelayingView : public IDocView {
 public:
  explicit RelayingView(CPelioSceneDoc& doc)
      : doc_(doc), width_(doc.GetDesignWidth()), height_(doc.GetDesignHeight()) {
    doc_.AddView(this);
  }
  ~RelayingView() override { doc_.RemoveView(this); }
  RelayingView(const RelayingView&) = delete;
  RelayingView& operator=(const RelayingView&) = delete;

  void OnUpdate(IDocView*, Hint hint, CSceneObject*) override {
    if (hint == Hint::ProjectOpened) {
      width_ = doc_.GetDesignWidth();
      height_ = doc_.GetDesignHeight();
    }
    if (hint != Hint::DesignSizeChanged) return;
    doc_.OnDesignAreaResized(width_, height_, doc_.GetDesignWidth(), doc_.GetDesignHeight());
    width_ = doc_.GetDesignWidth();
    height_ = doc_.GetDesignHeight();
  }

 private:
  CPelioSceneDoc& doc_;
  int width_;
  int height_;
};

}  // namespace pelio::test
