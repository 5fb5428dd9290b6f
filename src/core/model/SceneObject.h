#pragma once
// Base of every model object: type code, display name, owning document and the deleted
// mark. Objects are never freed while a project is open; deleting only sets the mark so
// that the undo history can bring the object back.
#include <string>

#include "document/UndoKind.h"
#include "model/ObjectType.h"

namespace pelio {

class CPelioSceneDoc;

class CSceneObject {
 public:
  CSceneObject(CPelioSceneDoc* document, ObjectType type);
  virtual ~CSceneObject() = default;
  CSceneObject(const CSceneObject&) = delete;
  CSceneObject& operator=(const CSceneObject&) = delete;

  // Restores the class defaults.
  virtual void Reset();
  // Broadcasts the type's change hint with this object, unless the document is loading.
  virtual void NotifyChanged();
  std::string GetName() const { return name_; }
  // Ignores an empty name and one that differs only in letter case.
  virtual void SetName(const std::string& name);
  void CopyCommonFrom(const CSceneObject& other);

  ObjectType GetType() const { return type_; }
  int GetTypeCode() const { return static_cast<int>(type_); }
  CPelioSceneDoc* GetDocument() const { return document_; }
  bool IsDeleted() const { return deleted_; }

  // Raw changes for the project reader and the undo history: no undo entry, no hint.
  void SetDeletedFlag(bool deleted) { deleted_ = deleted; }
  void AssignName(const std::string& name) { name_ = name; }

 protected:
  bool IsLoading() const;
  // Hands this object to the document's undo history (a no-op without one or while loading).
  void Record(UndoKind kind);

  CPelioSceneDoc* document_;
  ObjectType type_;
  std::string name_;
  bool deleted_ = false;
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
