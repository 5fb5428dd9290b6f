#include "model/KeyFrameStore.h"

#include <algorithm>
#include <new>

#include "model/KeyFrame.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PELIO_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PELIO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PELIO_POISON(p, n) ((void)(p), (void)(n))
#define PELIO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace pelio {

static_assert(alignof(CKeyFrame) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

void DestroyInStore::operator()(CKeyFrame* frame) const {
  frame->~CKeyFrame();
  // Under the address sanitizer a keyframe used after it went is still caught.
  PELIO_POISON(frame, sizeof(CKeyFrame));
}

CKeyFrameStore::~CKeyFrameStore() {
  Release();
}

void CKeyFrameStore::AddBlock(std::size_t capacity) {
  Block block;
  block.bytes = std::make_unique_for_overwrite<std::byte[]>(capacity * sizeof(CKeyFrame));
  block.capacity = capacity;
  PELIO_POISON(block.bytes.get(), capacity * sizeof(CKeyFrame));
  blocks_.push_back(std::move(block));
}

void CKeyFrameStore::Reserve(std::size_t count) {
  if (count == 0) return;
  if (!blocks_.empty() && blocks_.back().capacity - blocks_.back().used >= count) return;
  AddBlock(count);
}

std::unique_ptr<CKeyFrame, DestroyInStore> CKeyFrameStore::Make(ISceneHost* host, CSceneImage* image) {
  // Each block twice the last one's size, so that an image given keyframes one at a time
  // still makes few blocks and wastes at most about half of the last.
  if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity)
    AddBlock(blocks_.empty() ? 1 : blocks_.back().capacity * 2);
  Block& block = blocks_.back();
  std::byte* at = block.bytes.get() + block.used * sizeof(CKeyFrame);
  PELIO_UNPOISON(at, sizeof(CKeyFrame));
  CKeyFrame* frame = new (at) CKeyFrame(host, image);
  ++block.used;
  return std::unique_ptr<CKeyFrame, DestroyInStore>(frame);
}

void CKeyFrameStore::Release() {
  for (Block& block : blocks_) PELIO_UNPOISON(block.bytes.get(), block.capacity * sizeof(CKeyFrame));
  blocks_.clear();
}

}  // namespace pelio
