#pragma once
// The view-update hints: the protocol between the document and every view. The numbers
// are fixed; each view reacts to the ones it cares about.
#include <optional>

#include "model/ObjectType.h"
#include "model/UndoKind.h"

namespace pelio {

enum class Hint : int {
  ProjectOpened = 100,             // a project was opened or created, or emptied on the way to a new one
  ContentsDeleted = 101,           // the model no longer exists
  ImageSelected = 110,             // a scene image became the current selection
  ImageUnselected = 111,           // an image left the canvas selection
  ImageChanged = 112,              // an image changed (or the keyframe added or removed)
  ImageAdded = 113,                // an image was added or restored
  ImageDeleted = 114,              // an image was deleted or its addition undone
  ImageReordered = 115,            // an image changed its place in the stacking order
  ImageTracking = 116,             // an image is being dragged or resized (tentative rectangle)
  ActionSelected = 120,            // an action became the current selection
  ActionChanged = 122,             // an action changed
  ActionAdded = 123,               // an action was added or restored
  ActionDeleted = 124,             // an action was deleted or its addition undone
  ActionTimeChanged = 125,         // an action's current time changed
  ActionPlayingChanged = 126,      // an action's preview started or stopped
  BackgroundChanged = 130,         // the background changed
  BackgroundSelected = 131,        // the background became the current selection
  SceneInfoSelected = 140,         // the scene information became the current selection
  SceneInfoChanged = 142,          // the scene information changed
  ElementSelected = 150,           // the library's selected element changed
  ElementAdded = 151,              // an element was added or restored
  ElementDeleted = 152,            // an element was deleted or its addition undone
  ElementReloaded = 153,           // an element was reloaded from its file
  DesignSizeChanged = 160,         // the design area size changed
  DesignAreaTracking = 161,        // the design area is being resized (tentative rectangle)
  AnimationIntervalChanged = 162,  // an action's time-unit interval changed
  ElementDropped = 171,            // an element dragged out of the library view was released
  Refresh = 172,                   // general refresh after undo, redo or deletion of images
};

// What the views hear when an object of that type is changed (Modified), added or deleted;
// none where the type has no such hint. A keyframe's addition or deletion changes its image.
std::optional<Hint> HintFor(ObjectType type, UndoKind kind);
// What the views hear when an object of that type becomes the current selection.
std::optional<Hint> SelectedHintFor(ObjectType type);

}  // namespace pelio
