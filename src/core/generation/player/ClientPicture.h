#pragma once
// What the client puts on screen for a runtime state: the visible images in stacking
// order with the whole-pixel rectangles their objects end up with, and the time a step
// stands for. Drawing itself belongs to whoever has a surface.
#include <cstdint>
#include <vector>

#include "env/Geometry.h"
#include "generation/player/RuntimeConfigReader.h"

namespace pelio {

struct ClientPictureItem {
  const RuntimeImage* image = nullptr;
  Rect rect;  // left/top edges inside, right/bottom outside
};

// A number assigned to an integer property of an image object: rounded half to even, as
// the script host converts it, and kept within a range where edges cannot overflow.
int RoundLikeScriptHost(double value);

// Every visible image with a non-empty rectangle, back-most first: ascending zIndex, file
// order among equal values (a later element lies over an earlier one).
std::vector<ClientPictureItem> ClientPictureItems(const std::vector<RuntimeImage>& images);

// Milliseconds since the action started at a step of a play: the init step and the
// action's own step are its start, every tick one interval later.
double StepTimeMs(long long step, double intervalMs);

}  // namespace pelio
