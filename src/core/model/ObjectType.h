#pragma once
// The type code every model object carries. The numbers are stored in project files (for
// containers) and choose the undo entry class, so they must never change.
namespace pelio {

enum class ObjectType : int {
  None = 0,
  SceneInfo = 1,
  Action = 2,
  Background = 3,
  SceneImage = 4,
  KeyFrame = 5,
  ImageElement = 6,
  SoundElement = 7,
};

// Time units of an action's timeline: 0 to 599.
inline constexpr int kTimeUnits = 600;

}  // namespace pelio
