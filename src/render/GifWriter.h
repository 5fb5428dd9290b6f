#pragma once
// An animated GIF written frame by frame through giflib, so a long play never holds more
// than one picture. Each frame gets a palette of its own: exact when the picture has at
// most 256 colours, else giflib's median-cut quantizer.
#include <QImage>
#include <fstream>
#include <string>

struct GifFileType;

namespace pelio::render {

class CGifWriter {
 public:
  CGifWriter() = default;
  CGifWriter(const CGifWriter&) = delete;
  CGifWriter& operator=(const CGifWriter&) = delete;
  ~CGifWriter();

  // loop: the viewer starts again after the last frame, for ever; else it plays once.
  bool Open(const std::string& path, int width, int height, bool loop);
  // A picture of the size given to Open; delay in hundredths of a second.
  bool AddFrame(const QImage& frame, int delay);
  // Finishes the file. False when anything since Open failed.
  bool Close();

 private:
  std::ofstream file_;
  GifFileType* gif_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool ok_ = false;
};

}  // namespace pelio::render
