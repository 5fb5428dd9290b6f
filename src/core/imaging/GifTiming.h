#pragma once
// Which frame of an animated picture is on screen a given time after it started, from the
// picture's own frame delays, looping for ever.
#include <vector>

namespace pelio {

// A delay under this many hundredths of a second is shown as kShortDelayShownAs, as web
// views do: such files count on it rather than on a real 0 or 10 ms frame.
constexpr int kShortestDelay = 2;
constexpr int kShortDelayShownAs = 10;

// delays in hundredths of a second (DecodedPicture::delays); 0 for none or one frame.
int GifFrameAt(const std::vector<int>& delays, double ms);

}  // namespace pelio
