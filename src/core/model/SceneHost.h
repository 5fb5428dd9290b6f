#pragma once
// What every model object needs from whoever holds the model: the undo history, the views,
// the current selection, the counters and the design area. The document implements it; a
// model test can drive the model with a recording host and no document at all.
#include <string>

#include "env/Geometry.h"
#include "model/UndoKind.h"
#include "model/ViewHint.h"

namespace pelio {

class CSceneObject;
class CSceneInfo;
class CElement;
class CElementsLibrary;
class IUserPrompt;

class ISceneHost {
 public:
  static constexpr int kDefaultDesignWidth = 310;
  static constexpr int kDefaultDesignHeight = 230;

  virtual ~ISceneHost() = default;

  // Hands a change of object to the history just before it is made (nothing while loading).
  virtual void RecordUndo(UndoKind kind, CSceneObject* object) = 0;
  // Joins the entries recorded between the two calls into one undo step; they nest.
  virtual void BeginUndoGroup() = 0;
  virtual void EndUndoGroup() = 0;
  // While a project is read nothing is recorded or broadcast.
  virtual bool IsLoading() const = 0;

  // Broadcasts hint with object to every view (nothing while loading).
  virtual void NotifyViews(Hint hint, CSceneObject* object) = 0;
  // Makes object the current selection and tells the views.
  virtual void SelectObject(CSceneObject* object) = 0;
  virtual CSceneObject* GetCurrentObject() const = 0;

  // The next runtime identifier, E000001 upwards.
  virtual std::string NextRuntimeId() = 0;

  // Design area: its size (an undoable edit) and where it sits in view coordinates.
  virtual int GetDesignWidth() const = 0;
  virtual int GetDesignHeight() const = 0;
  virtual Point GetDesignOrigin() const = 0;
  virtual void SetDesignSize(int width, int height) = 0;

  // The rest of the model, none while closed.
  virtual CSceneInfo* GetSceneInfo() const = 0;
  virtual CElementsLibrary* GetElementsLibrary() const = 0;
  // Whether anything live shows or plays the element.
  virtual bool IsElementInUse(const CElement* element) const = 0;
  // The scene information took a new name (an untitled project shows it as its title).
  virtual void OnSceneRenamed(const std::string& name) = 0;
  // Where the model reports to the user; none asks nobody.
  virtual IUserPrompt* GetUserPrompt() const = 0;
};

}  // namespace pelio
