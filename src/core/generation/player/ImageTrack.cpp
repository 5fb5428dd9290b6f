/*
 * Works out where one image stands at a given time. PlaceAt picks the keyframes around the time,
 * turns their positions into window positions through AxisPosition, and tweens between them if the
 * earlier one animates.
 */
#include "generation/player/ImageTrack.h"

namespace pelio {

namespace {

// GetLeft / GetTop of one frame; divides is set where the script would divide by zero.
double AxisPosition(bool stretched, AxisMode mode, double pos, double size, double cur, double init,
                    bool& divides) {
  // A stretched axis keeps its position, because the size takes up the window's change instead.
  if (stretched) return pos;
  switch (mode) {
    case AxisMode::Fixed:
      return pos;
    case AxisMode::FarEdge:
      return FarEdgePosition(pos, cur, init);
    case AxisMode::Centred:
      if (init == 0) {
        divides = true;
        return 0;
      }
      return CentredPosition(pos, size, cur, init);
    case AxisMode::None:
      break;
  }
  return 0;  // Empty
}

}  // namespace

bool PlaceAt(const ImageTrack& track, const TrackFrame* frames, double time, const TrackWindow& window,
             TrackPlace& out) {
  const TrackFrame* f = frames + track.first;
  // The script's loop: the last keyframe not after the time, and the first one after it.
  std::uint32_t prevKey = 0, nextKey = 0;
  // With keyframes at 0, 10 and 20, time 10 gives prevKey 1 and nextKey 2, and time 25 gives
  // prevKey 2 and nextKey 0. A nextKey of 0 therefore means that no later keyframe was found, or
  // that the time lies before the first.
  for (std::uint32_t k = 0; k < track.count; ++k) {
    if (time >= f[k].time) prevKey = k;
    if (time < f[k].time) {
      nextKey = k;
      break;
    }
  }
  bool divides = false;
  const TrackFrame& prev = f[prevKey];
  double left = AxisPosition(track.horiStretched, prev.hori, prev.left, track.width, window.width,
                             window.initWidth, divides);
  double top = AxisPosition(track.vertStretched, prev.vert, prev.top, track.height, window.height,
                            window.initHeight, divides);
  if (divides) return false;
  if (prev.animate && nextKey != 0) {
    const TrackFrame& next = f[nextKey];
    const double nextLeft = AxisPosition(track.horiStretched, next.hori, next.left, track.width, window.width,
                                         window.initWidth, divides);
    const double nextTop = AxisPosition(track.vertStretched, next.vert, next.top, track.height, window.height,
                                        window.initHeight, divides);
    const double span = next.time - prev.time;
    if (divides || span == 0) return false;
    const double elapsed = time - prev.time;
    // From left 100 at time 10 to left 200 at time 20, time 12 gives 100 + 100 * 2 / 10 = 120.
    left = Interpolated(left, nextLeft, elapsed, span);
    top = Interpolated(top, nextTop, elapsed, span);
  }
  out.visible = nextKey == 0 && track.vanishesAtEnd ? 0 : prev.visible;
  out.left = left;
  out.top = top;
  out.width = track.horiStretched ? StretchedSize(track.width, window.width, window.initWidth) : track.width;
  out.height =
      track.vertStretched ? StretchedSize(track.height, window.height, window.initHeight) : track.height;
  return true;
}

}  // namespace pelio
