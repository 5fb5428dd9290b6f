/*
 * Builds the preview record by decoding the file again with every frame, since CGdipImage keeps
 * just the first, and then moves through the frames by counting timer ticks.
 */
#include "imaging/GifAnimation.h"

#include "imaging/Decoders.h"
#include "imaging/GdipImage.h"
#include "imaging/ImageFormat.h"

namespace pelio {

void CGifAnimation::StartAnimation(std::unique_ptr<CGifAnimation>& record, const CGdipImage* picture,
                                   const std::string& path) {
  if (picture == nullptr || !picture->IsAnimated() || record) return;
  record = Create(path);
}

void CGifAnimation::StepAnimation(CGifAnimation* record) {
  if (record != nullptr) record->Step();
}

std::unique_ptr<CGifAnimation> CGifAnimation::Create(const std::string& path) {
  auto bytes = ReadPictureFile(path);
  if (!bytes) return nullptr;
  auto animation = CreateFromMemory(FormatFromPath(path), *bytes);
  if (animation) animation->path_ = path;
  return animation;
}

std::unique_ptr<CGifAnimation> CGifAnimation::CreateFromMemory(int format,
                                                               std::span<const std::uint8_t> bytes) {
  auto picture = DecodePicture(format, bytes, GifFrames::kAll);
  if (!picture || picture->frames.empty()) return nullptr;
  return std::unique_ptr<CGifAnimation>(new CGifAnimation(std::string(), std::move(*picture)));
}

void CGifAnimation::Step() {
  const int count = picture_.FrameCount();
  if (count <= 1) return;
  // The wrap waits for the next tick, so after the last frame is selected current_ equals the
  // frame count until then.
  if (current_ == count) current_ = 0;
  if (--countdown_ > 0) return;
  selected_ = current_;
  // Delays 5 and 30 give 0 and 3: frame 0 is replaced on the next tick, frame 1 after three.
  countdown_ = picture_.delays[static_cast<std::size_t>(current_)] / kTickDivisor;
  ++current_;
}

}  // namespace pelio
