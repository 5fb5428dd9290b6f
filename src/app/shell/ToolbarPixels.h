#pragma once
// The toolbar pictures compiled in as pixels (toolbar_pixels.cpp, written at build time
// next to the PNGs of ":/icons"): 24 x 24, row by row, premultiplied ARGB, exactly what
// the PNG of the same name decodes to as a pixmap.
#include <cstdint>
#include <string_view>

namespace pelio {

// The pixels of the picture NAME (":/icons/NAME.png"); nullptr when the build has none.
const std::uint32_t* FindToolbarPixels(std::string_view name);

}  // namespace pelio
