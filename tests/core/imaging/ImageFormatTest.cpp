/*
 * Checks that only the text after the last dot of the last path component picks the format, in any
 * letter case, so both /x.gif/file and a.gif.txt give kFormatUnknown.
 */
#include <gtest/gtest.h>

#include "imaging/ImageFormat.h"

namespace pelio {
namespace {

TEST(FormatFromPathTest, ExtensionPicksTheDecoderIgnoringCase) {
  const struct {
    const char* path;
    int format;
  } cases[] = {
      {"/pics/PHOTO.JPEG", kFormatJpeg}, {"a.jpg", kFormatJpeg},          {"/x/a.Gif", kFormatGif},
      {"sound.BMP", kFormatBmp},         {"a.png", kFormatUnknown},       {"/x/noextension", kFormatUnknown},
      {"a.gif.txt", kFormatUnknown},     {"/x.gif/file", kFormatUnknown}, {"a.", kFormatUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFromPath(c.path), c.format) << c.path;
}

}  // namespace
}  // namespace pelio
