#pragma once
// The memory of one scene image's keyframes: blocks that each hold several, so that reading
// a project makes about two allocations per image instead of one per keyframe, and letting
// the image go frees a few blocks instead of every keyframe one by one. The keyframe list
// destroys its keyframes (DestroyInStore); their memory goes with the store, or when the
// image drops all its keyframes at once.
#include <cstddef>
#include <memory>
#include <vector>

namespace pelio {

class CKeyFrame;
class CSceneImage;
class ISceneHost;

// Ends a keyframe made by a store without freeing its memory, which the store owns.
struct DestroyInStore {
  void operator()(CKeyFrame* frame) const;
};

class CKeyFrameStore {
 public:
  CKeyFrameStore() = default;
  CKeyFrameStore(const CKeyFrameStore&) = delete;
  CKeyFrameStore& operator=(const CKeyFrameStore&) = delete;
  ~CKeyFrameStore();

  // A new keyframe of image in the store.
  std::unique_ptr<CKeyFrame, DestroyInStore> Make(ISceneHost* host, CSceneImage* image);
  // Room for count more keyframes without another allocation.
  void Reserve(std::size_t count);
  // Frees every block; only once every keyframe made here has been destroyed.
  void Release();

 private:
  struct Block {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t capacity = 0;
    std::size_t used = 0;
  };
  void AddBlock(std::size_t capacity);

  std::vector<Block> blocks_;
};

}  // namespace pelio
