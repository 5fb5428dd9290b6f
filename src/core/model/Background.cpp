#include "model/Background.h"

#include "document/PelioSceneDoc.h"
#include "document/UndoGroup.h"
#include "res/Strings.h"

namespace pelio {

CBackground::CBackground(CPelioSceneDoc* document) : CSceneContainer(document, ObjectType::Background) {
  name_ = std::string(str::BackgroundName);
}

void CBackground::Reset() {
  CSceneContainer::Reset();
  name_ = std::string(str::BackgroundName);
  bkColor_ = kDefaultBKColor;
  friendColor_ = selfColor_ = msgColor_ = sysLinkColor_ = sysMsgColor_ = 0;
  minWidth_ = kDefaultMinWidth;
  minHeight_ = kDefaultMinHeight;
  previewColor_ = false;
}

void CBackground::CopyFrom(const CBackground& other) {
  CSceneContainer::CopyFrom(other);
  bkColor_ = other.bkColor_;
  friendColor_ = other.friendColor_;
  selfColor_ = other.selfColor_;
  msgColor_ = other.msgColor_;
  sysLinkColor_ = other.sysLinkColor_;
  sysMsgColor_ = other.sysMsgColor_;
  minWidth_ = other.minWidth_;
  minHeight_ = other.minHeight_;
  previewColor_ = other.previewColor_;
}

void CBackground::SwapWith(CBackground& snapshot) {
  CBackground temp(document_);
  ExchangeCopies(*this, snapshot, temp);
  KeepPrimaryInSelection();
}

void CBackground::SetMinSize(int width, int height) {
  if (width == minWidth_ && height == minHeight_) return;
  CUndoGroup group(document_);
  Record(UndoKind::Modified);
  minWidth_ = width;
  minHeight_ = height;
  if (document_ && (document_->GetDesignHeight() < height || document_->GetDesignWidth() < width))
    document_->SetDesignSize(width, height);
  group.End();
  NotifyChanged();
}

}  // namespace pelio
