#pragma once
// The client's picture of a runtime state: the window filled with the scene's background
// colour, then every visible image back to front, stretched over its rectangle or tiled
// from its top-left corner, clipped to the window. A picture covers exactly the pixels of
// its rectangle.
#include <QImage>
#include <cstdint>
#include <vector>

#include "generation/player/RuntimeConfigReader.h"

namespace pelio::render {

class CScenePictures;

// The format every window picture is drawn in: opaque, what QPainter blends into fastest.
constexpr QImage::Format kWindowFormat = QImage::Format_RGB32;

// Draws into window (its size is the chat window's); animated pictures show their frame
// at ms since the action started. Images whose picture is not loaded are left out.
void DrawClientPicture(QImage& window, const std::vector<RuntimeImage>& images, std::uint32_t backColor,
                       const CScenePictures& pictures, double ms);

}  // namespace pelio::render
