#pragma once
// The running preview of an action: the units played since the start, the time shown
// before it, and what each tick of the two preview timers does. The canvas owns one and
// drives it from its timers; tests drive it directly.
#include "env/Geometry.h"

namespace pelio {

class CAction;

class CActionPreview {
 public:
  // The period of the frame timer, in milliseconds.
  static constexpr int kFrameTickMs = 100;

  // The action started playing: nothing played yet, its current time remembered.
  void Start(CAction& action);
  // One tick of the time timer for the document's current action (nothing without one):
  // the next unit is shown; after the last keyframe a looping action starts again at 0
  // and any other stops playing, which ends the preview.
  void Tick(CAction* current);
  // The action stopped playing: the remembered time is shown again. Nothing for an
  // action this preview did not start.
  void Stop(CAction& action);
  // The project closes: everything is forgotten, no time is restored.
  void Abandon();

  bool IsRunning() const { return action_ != nullptr; }
  const CAction* GetAction() const { return action_; }
  int GetCounter() const { return counter_; }
  int GetSavedTime() const { return savedTime_; }

  // The period of the time timer: the action's interval, at least the smallest one a
  // page accepts even when a stored file holds less.
  static int TimeTickMs(const CAction& action);
  // One tick of the frame timer: every live image of the action with a running animation
  // advances one frame tick. The result is the union of their view rectangles (what must be
  // repainted), empty when no image is animated.
  static Rect StepAnimations(CAction& action);

 private:
  CAction* action_ = nullptr;
  int counter_ = 0;
  int savedTime_ = 0;
};

}  // namespace pelio
