#pragma once
// The scene's background: chat text colours, the minimum window size, its images and
// sound. Exactly one per document.
#include <cstdint>

#include "model/SceneContainer.h"

namespace pelio {

class CXmlDoc;

class CBackground : public CSceneContainer {
 public:
  explicit CBackground(CPelioSceneDoc* document);

  void Reset() override;
  void CopyFrom(const CBackground& other);
  void SwapWith(CBackground& snapshot);

  // Colours are 0x00BBGGRR.
  uint32_t GetBKColor() const { return bkColor_; }
  uint32_t GetFriendColor() const { return friendColor_; }
  uint32_t GetSelfColor() const { return selfColor_; }
  uint32_t GetMsgColor() const { return msgColor_; }
  uint32_t GetSysLinkColor() const { return sysLinkColor_; }
  uint32_t GetSysMsgColor() const { return sysMsgColor_; }
  int GetMinWidth() const { return minWidth_; }
  int GetMinHeight() const { return minHeight_; }
  bool GetPreviewColor() const { return previewColor_; }

  void SetBKColor(uint32_t color) { SetField(bkColor_, color); }
  void SetFriendColor(uint32_t color) { SetField(friendColor_, color); }
  void SetSelfColor(uint32_t color) { SetField(selfColor_, color); }
  void SetMsgColor(uint32_t color) { SetField(msgColor_, color); }
  void SetSysLinkColor(uint32_t color) { SetField(sysLinkColor_, color); }
  void SetSysMsgColor(uint32_t color) { SetField(sysMsgColor_, color); }
  void SetPreviewColor(bool flag) { SetField(previewColor_, flag); }
  // Grows the design area to the new minimum when it is smaller, in the same undo step.
  void SetMinSize(int width, int height);
  // Raw minimum size for the project reader.
  void AssignMinSize(int width, int height) {
    minWidth_ = width;
    minHeight_ = height;
  }

  // The project file's Background element.
  bool WriteXml(CXmlDoc& xml) const;
  bool ReadXml(CXmlDoc& xml);

  static constexpr uint32_t kDefaultBKColor = 0xFFFFFF;
  static constexpr int kDefaultMinWidth = 310;
  static constexpr int kDefaultMinHeight = 230;

 private:
  template <typename T>
  void SetField(T& field, T value) {
    if (field == value) return;
    Record(UndoKind::Modified);
    field = value;
    NotifyChanged();
  }

  uint32_t bkColor_ = kDefaultBKColor;
  uint32_t friendColor_ = 0;
  uint32_t selfColor_ = 0;
  uint32_t msgColor_ = 0;
  uint32_t sysLinkColor_ = 0;
  uint32_t sysMsgColor_ = 0;
  int minWidth_ = kDefaultMinWidth;
  int minHeight_ = kDefaultMinHeight;
  bool previewColor_ = false;
};

}  // namespace pelio
