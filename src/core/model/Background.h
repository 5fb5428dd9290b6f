#pragma once
// The scene's background: chat text colours, the minimum window size, its images and
// sound. Exactly one per document.
#include <cstdint>

#include "model/SceneContainer.h"

namespace pelio {

// What a snapshot of the background holds besides the container's fields. Colours are
// 0x00BBGGRR.
struct BackgroundState {
  static constexpr uint32_t kDefaultBKColor = 0xFFFFFF;
  static constexpr int kDefaultMinWidth = 310;
  static constexpr int kDefaultMinHeight = 230;

  uint32_t bkColor = kDefaultBKColor;
  uint32_t friendColor = 0;
  uint32_t selfColor = 0;
  uint32_t msgColor = 0;
  uint32_t sysLinkColor = 0;
  uint32_t sysMsgColor = 0;
  int minWidth = kDefaultMinWidth;
  int minHeight = kDefaultMinHeight;
  bool previewColor = false;
};

class CBackground : public CSceneContainer {
 public:
  explicit CBackground(ISceneHost* host);

  void Reset() override;
  void CopyFrom(const CBackground& other);
  void SwapWith(CBackground& snapshot);

  uint32_t GetBKColor() const { return state_.bkColor; }
  uint32_t GetFriendColor() const { return state_.friendColor; }
  uint32_t GetSelfColor() const { return state_.selfColor; }
  uint32_t GetMsgColor() const { return state_.msgColor; }
  uint32_t GetSysLinkColor() const { return state_.sysLinkColor; }
  uint32_t GetSysMsgColor() const { return state_.sysMsgColor; }
  int GetMinWidth() const { return state_.minWidth; }
  int GetMinHeight() const { return state_.minHeight; }
  bool GetPreviewColor() const { return state_.previewColor; }

  void SetBKColor(uint32_t color) { SetField(state_.bkColor, color); }
  void SetFriendColor(uint32_t color) { SetField(state_.friendColor, color); }
  void SetSelfColor(uint32_t color) { SetField(state_.selfColor, color); }
  void SetMsgColor(uint32_t color) { SetField(state_.msgColor, color); }
  void SetSysLinkColor(uint32_t color) { SetField(state_.sysLinkColor, color); }
  void SetSysMsgColor(uint32_t color) { SetField(state_.sysMsgColor, color); }
  void SetPreviewColor(bool flag) { SetField(state_.previewColor, flag); }
  // Grows the design area to the new minimum when it is smaller, in the same undo step.
  void SetMinSize(int width, int height);
  // Raw fields for the project reader: no undo entry, no hint.
  void AssignMinSize(int width, int height) {
    state_.minWidth = width;
    state_.minHeight = height;
  }
  const BackgroundState& GetBackgroundState() const { return state_; }
  void AssignBackgroundState(const BackgroundState& state) { state_ = state; }

  static constexpr uint32_t kDefaultBKColor = BackgroundState::kDefaultBKColor;
  static constexpr int kDefaultMinWidth = BackgroundState::kDefaultMinWidth;
  static constexpr int kDefaultMinHeight = BackgroundState::kDefaultMinHeight;

 private:
  BackgroundState state_;
};

}  // namespace pelio
