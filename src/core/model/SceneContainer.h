#pragma once
// Base of the background and of actions: an owned list of scene images (index 0 is the
// front), the canvas selection and an optional sound.
#include <memory>
#include <vector>

#include "model/LiveList.h"
#include "model/SceneObject.h"

namespace pelio {

class CSceneImage;
class CImageElement;
class CSoundElement;
class CElement;

// What a snapshot of a container holds besides its name: never the image list or the
// selection, only which selected image is the primary one.
struct ContainerState {
  CSoundElement* sound = nullptr;
  bool loopSound = false;
  CSceneImage* primary = nullptr;
};

class CSceneContainer : public CSceneObject {
 public:
  CSceneContainer(ISceneHost* host, ObjectType type);
  ~CSceneContainer() override;

  void Reset() override;
  // Snapshot fields: name, deleted, LoopSound, primary and sound; never the image list
  // or the selection.
  void CopyFrom(const CSceneContainer& other);

  CSoundElement* GetSound() const { return containerState_.sound; }
  virtual void SetSound(CSoundElement* sound);
  bool GetLoopSound() const { return containerState_.loopSound; }
  void SetLoopSound(bool flag);
  // Raw fields for the project reader: no undo entry, no hint.
  void AssignSound(CSoundElement* sound) { containerState_.sound = sound; }
  void AssignLoopSound(bool flag) { containerState_.loopSound = flag; }

  // The time the container's images are shown at: an action's current time, 0 for the
  // background.
  virtual int GetShownTime() const { return 0; }

  // Images.
  virtual CSceneImage* AddImage(CImageElement* element);
  bool RemoveImage(CSceneImage* image);
  int ImageCount() const;
  CSceneImage* ImageAt(int visibleIndex) const;
  int IndexOfImage(const CSceneImage* image) const;
  int RawImageCount() const { return images_.RawCount(); }
  CSceneImage* RawImageAt(int index) const { return images_.RawAt(index); }
  int RawIndexOf(const CSceneImage* image) const { return images_.RawIndexOf(image); }
  // Takes the image out of the list and puts it back at index; returns the index it left,
  // or -1 when it is not in the list. Used by the history.
  int MoveImageToRawIndex(CSceneImage* image, int index);
  // The whole raw order, for the history's exact undo of stacking moves.
  std::vector<CSceneImage*> GetRawOrder() const;
  // Puts the list in the given order; images missing from it go to the front. Refuses an
  // order naming an image twice or one not in the list.
  bool SetRawOrder(const std::vector<CSceneImage*>& order);
  // True when any non-deleted image shows element.
  bool ShowsElement(const CElement* element) const;

  // Stacking order.
  bool BringToFront(CSceneImage* image);
  bool MoveForward(CSceneImage* image);
  bool MoveBackward(CSceneImage* image);
  bool SendToBack(CSceneImage* image);

  // Selection.
  void SelectImage(CSceneImage* image, bool clearFirst);
  void UnselectImage(CSceneImage* image);
  void ClearSelection();
  // Empties the selection list without hints (before new images are selected).
  void ClearSelectionSilently();
  // Drops an image from the selection without hints (when the history deletes it).
  void DropFromSelection(const CSceneImage* image);
  const std::vector<CSceneImage*>& GetSelection() const { return selection_; }
  bool IsInSelection(const CSceneImage* image) const;
  CSceneImage* GetPrimary() const { return containerState_.primary; }
  void DeleteSelectedImages();

  // Canvas edits of the selection, in view coordinates.
  void MoveSelection(int dx, int dy);
  void ResizeSelected(int dl, int dt, int dr, int db);

 protected:
  void StopPlayingSound(CSoundElement* sound);
  // When the host's current object is an image of ours that is now deleted, the container
  // takes its place, so that no edit can reach the deleted image.
  void LeaveDeletedImage();
  // How far the nearest live image lies from image in direction step (-1 to the front, 1
  // to the back), in raw places; 0 when none does or image is deleted or not in the list.
  // A stacking move with nothing live to pass would be a step the user cannot see.
  int LiveNeighbour(const CSceneImage* image, int step) const;
  // A stacking move of image by one place past any deleted neighbours (step -1 forward,
  // 1 backward); false at the end of the list.
  bool SwapWithLiveNeighbour(CSceneImage* image, int step);
  // Records the stacking move, makes it, tells the views.
  template <typename Move>
  bool Reorder(CSceneImage* image, Move move);
  // After a snapshot was taken back, keeps primary one of the selected images.
  void KeepPrimaryInSelection();

  ContainerState containerState_;
  CLiveList<CSceneImage> images_;
  std::vector<CSceneImage*> selection_;
};

}  // namespace pelio
