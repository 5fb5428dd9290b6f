#pragma once
// The running state of an animated picture while its action is previewed: all frames
// composed, their delays, and the frame to show. Built when the preview starts, advanced
// by the 100-ms preview timer, destroyed when the preview stops. A tick allocates nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imaging/DecodedPicture.h"

namespace pelio {

class CGdipImage;

class CGifAnimation {
 public:
  // Frame delays are in hundredths of a second; divided by this they count 100-ms ticks.
  static constexpr int kTickDivisor = 10;

  // Scene-image side of the preview. StartAnimation builds the record in `record` unless
  // `picture` is missing or not animated or a record exists already; a file that cannot
  // be read again or decoded leaves `record` empty, and the image then stays still.
  static void StartAnimation(std::unique_ptr<CGifAnimation>& record, const CGdipImage* picture,
                             const std::string& path);
  // One tick; nothing without a record.
  static void StepAnimation(CGifAnimation* record);
  static void StopAnimation(std::unique_ptr<CGifAnimation>& record) { record.reset(); }

  // Reads and decodes the file at path (format from its extension) with every frame;
  // null on failure.
  static std::unique_ptr<CGifAnimation> Create(const std::string& path);
  static std::unique_ptr<CGifAnimation> CreateFromMemory(int format, std::span<const std::uint8_t> bytes);

  CGifAnimation(const CGifAnimation&) = delete;
  CGifAnimation& operator=(const CGifAnimation&) = delete;

  // Advances by one 100-ms tick: a frame with delay d stays for max(1, d / 10) ticks, and
  // the first tick after the start selects frame 0. Nothing for one frame or none.
  void Step();

  const std::string& GetPath() const { return path_; }
  unsigned GetFrameCount() const { return static_cast<unsigned>(picture_.FrameCount()); }
  // The frame the next change selects.
  int GetCurrentFrame() const { return current_; }
  // Ticks left before the next change.
  int GetCountdown() const { return countdown_; }
  const std::vector<int>& GetFrameDelays() const { return picture_.delays; }
  // The frame to draw (0 until the first change).
  int GetSelectedFrame() const { return selected_; }
  int GetWidth() const { return picture_.width; }
  int GetHeight() const { return picture_.height; }
  // The selected frame's pixels, laid out as DecodedPicture says.
  const std::uint8_t* GetSelectedPixels() const {
    return picture_.frames[static_cast<std::size_t>(selected_)].data();
  }

 private:
  CGifAnimation(std::string path, DecodedPicture picture)
      : path_(std::move(path)), picture_(std::move(picture)) {}

  std::string path_;
  DecodedPicture picture_;
  int current_ = 0;
  int countdown_ = 0;
  int selected_ = 0;
};

}  // namespace pelio
