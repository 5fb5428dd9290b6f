#pragma once
// Base of the property pages: a form for one target object that loads the target's
// values and commits each edit through the model's undoable setters. Edit boxes commit
// when they lose the focus, Enter moves on (and so commits), Escape does nothing, and the
// main window's Control shortcuts (new, open, generate, save, redo, undo) work from every
// control of the page.
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "document/PropertyRules.h"
#include "model/SceneObject.h"

class QLineEdit;

class QPushButton;

namespace pelio {

class CPelioSceneDoc;
class CSceneObject;

class CPropertyDlg : public QWidget {
  Q_OBJECT
 public:
  CPropertyDlg(CPelioSceneDoc& doc, QWidget* parent);

  CSceneObject* GetTarget() const { return target_; }
  // Stores the target and loads it.
  void SetTarget(CSceneObject* target);
  // Forgets the target without touching the controls (its model is going away).
  void DropTarget() { target_ = nullptr; }
  // Loads the target's values into the controls; nothing without a target.
  void Refresh();
  // Commits the control that holds the keyboard focus, when it is one of this page's.
  void ApplyPendingEdits();
  // The focused edit box holds typed text that has not reached the model yet.
  bool HasPendingEdit() const;

  // Lets a push button shrink to what the longest of its texts needs. The style's own
  // floor (80 px in Fusion) put three buttons in a row past the docked bar's width;
  // SetTexts does this for every button with its one text.
  static void FitButtonToTexts(QPushButton* button, std::initializer_list<std::string_view> keys);

 signals:
  // An edit of the page reached the model (or was refused).
  void Committed();

 protected:
  virtual void Load() = 0;
  // The edit box's value goes to the model.
  virtual void CommitEdit(QLineEdit* edit) = 0;

  // After the form is set up: every control gets the page's keyboard handling and every
  // edit box its commit on focus loss.
  void InstallKeyHandling();
  // Puts the texts of the string table on labels, buttons and group boxes.
  static void SetTexts(std::initializer_list<std::pair<QWidget*, std::string_view>> texts);
  // The number in the edit box, or none after telling the user why not (the focus stays).
  std::optional<int> ReadNumber(QLineEdit* edit, NumberKind kind, int max);
  // Runs commit unless the target is gone or held off by a preview, then shows the
  // model's values again.
  template <typename F>
  void Commit(F&& commit) {
    if (!target_ || committing_) return;
    committing_ = true;
    if (!target_->IsDeleted() && !IsHeldOffByPreview(target_)) commit();
    committing_ = false;
    Refresh();
    emit Committed();
  }
  bool HeldOff() const { return IsHeldOffByPreview(target_); }
  // Sets the text only when it differs, so a refresh does not move the cursor; a refused
  // number stays for the user to mend.
  void SetEditText(QLineEdit* edit, const QString& text) const;

  bool eventFilter(QObject* watched, QEvent* e) override;

  CPelioSceneDoc& doc_;

 private:
  bool ForwardsShortcut(const QKeyEvent& key) const;

  CSceneObject* target_ = nullptr;
  bool committing_ = false;
  QLineEdit* refused_ = nullptr;
};

}  // namespace pelio
