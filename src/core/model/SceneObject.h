#pragma once
#include <atomic>
// Base of every model object: type code, display name, host and the deleted mark. Objects
// are never freed while a project is open; deleting only sets the mark so that the undo
// history can bring the object back.
#include <string>

#include "model/ObjectType.h"
#include "model/UndoKind.h"

namespace pelio {

class ISceneHost;

// What a CLiveList keeps about its entries' deleted marks, which the entries keep up to
// date: how many are live, and whether the list's places of them are out of date.
struct LiveTally {
  int live = 0;
  // Atomic because readers on several threads look at it (see CLiveList::LivePlaces).
  std::atomic<bool> placesStale{true};
};
enum class LiveLookup : int;
template <class T, LiveLookup kLookup, class Deleter>
class CLiveList;

class CSceneObject {
 public:
  CSceneObject(ISceneHost* host, ObjectType type);
  virtual ~CSceneObject() = default;
  CSceneObject(const CSceneObject&) = delete;
  CSceneObject& operator=(const CSceneObject&) = delete;

  // Restores the class defaults.
  virtual void Reset();
  // Broadcasts the type's change hint with this object, unless the host is loading.
  virtual void NotifyChanged();
  std::string GetName() const { return name_; }
  // Ignores an empty name and one that differs only in letter case.
  virtual void SetName(const std::string& name);
  void CopyCommonFrom(const CSceneObject& other);

  ObjectType GetType() const { return type_; }
  int GetTypeCode() const { return static_cast<int>(type_); }
  ISceneHost* GetHost() const { return host_; }
  bool IsDeleted() const { return deleted_; }

  // Raw changes for the project reader and the undo history: no undo entry, no hint.
  void SetDeletedFlag(bool deleted) { SetDeletedMark(deleted); }
  void AssignName(const std::string& name) { name_ = name; }

 protected:
  // Hands this object to the host's undo history (a no-op without one or while loading).
  // Edits never act on a deleted object, so nothing is recorded for one.
  void Record(UndoKind kind);
  // The shape of a plain undoable setter: nothing for an equal value, else the entry, the
  // change and the change hint.
  template <typename T>
  void SetField(T& field, const T& value) {
    if (deleted_ || field == value) return;
    Record(UndoKind::Modified);
    field = value;
    NotifyChanged();
  }

  // Every change of deleted_ goes through here, so that the list holding the object
  // keeps its live count.
  void SetDeletedMark(bool deleted) {
    if (deleted == deleted_) return;
    deleted_ = deleted;
    if (tally_) {
      tally_->live += deleted ? -1 : 1;
      tally_->placesStale = true;
    }
  }

  ISceneHost* host_;
  ObjectType type_;
  std::string name_;

 private:
  bool deleted_ = false;
  template <class T, LiveLookup kLookup, class Deleter>
  friend class CLiveList;
  // The tally of the list that owns this object; none for an object outside a list (a
  // snapshot of the history, an image's current state). Never copied.
  LiveTally* tally_ = nullptr;
};

// Exchanges everything CopyFrom carries between a and b, by way of temp, a spare object of
// the same class: how snapshots trade places with the objects they were taken of.
template <class T>
void ExchangeCopies(T& a, T& b, T& temp) {
  temp.CopyFrom(b);
  b.CopyFrom(a);
  a.CopyFrom(temp);
}

}  // namespace pelio
