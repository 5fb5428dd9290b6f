#pragma once
// An image's keyframe data as the script's routines GetImagePos, GetLeft, GetTop, GetWidth
// and GetHeight read it, taken out of the script's arrays once at load into one flat track,
// so that a tick finds the image's place by walking its frames. The arithmetic is the
// script's own, operation by operation; the interpreted routines call the same functions,
// so both give the same doubles.
#include <cstdint>

namespace pelio {

// How a position follows the window when the image is not stretched along that axis
// (g_nFrameImageHori / g_nFrameImageVert): the Case values 0, 1 and 2; None for a value
// that matches no Case, which leaves the function's result Empty.
enum class AxisMode : std::uint8_t { Fixed, FarEdge, Centred, None };

inline AxisMode AxisModeOf(double value) {
  if (value == 0) return AxisMode::Fixed;
  if (value == 1) return AxisMode::FarEdge;
  if (value == 2) return AxisMode::Centred;
  return AxisMode::None;
}

// "pos + cur - init": the distance to the window's far edge kept.
inline double FarEdgePosition(double pos, double cur, double init) {
  return pos + cur - init;
}
// "1.0 * cur * (pos + size / 2) / init - size / 2": the centre kept; init is not 0.
inline double CentredPosition(double pos, double size, double cur, double init) {
  const double half = size / 2;
  return 1.0 * cur * (pos + half) / init - half;
}
// "size + cur - init": a size stretched with the window.
inline double StretchedSize(double size, double cur, double init) {
  return size + cur - init;
}
// "prev + (next - prev) * elapsed / span": a tween between two keyframes.
inline double Interpolated(double prev, double next, double elapsed, double span) {
  return prev + (next - prev) * elapsed / span;
}

struct TrackFrame {
  double time = 0;
  double left = 0;
  double top = 0;
  double visible = 0;  // as written: g_bCurVisible takes the value itself
  AxisMode hori = AxisMode::Fixed;
  AxisMode vert = AxisMode::Fixed;
  bool animate = false;  // the value is True
};

struct ImageTrack {
  int image = -1;           // the image's place in the scene's images
  std::uint32_t first = 0;  // its first frame in the frame list
  std::uint32_t count = 0;  // frames the script's loop looks at; frame 0 is kept even for none
  double width = 0;
  double height = 0;
  bool horiStretched = false;  // g_bFrameImageHoriAlign is True
  bool vertStretched = false;
  bool vanishesAtEnd = false;  // the action does not loop: past the last keyframe it hides
};

// What the routines read of the window: g_nCurWinWidth / Height and g_nInitWinWidth / Height.
struct TrackWindow {
  double width = 0;
  double height = 0;
  double initWidth = 0;
  double initHeight = 0;
};

// What GetImagePos leaves in g_bCurVisible, g_nCurLeft and g_nCurTop, and the sizes.
struct TrackPlace {
  double visible = 0;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// The place at a time unit; frames is the frame list. False where the routines would stop
// with a division by zero instead: the caller lets them run to report it.
bool PlaceAt(const ImageTrack& track, const TrackFrame* frames, double time, const TrackWindow& window,
             TrackPlace& out);

}  // namespace pelio
