#pragma once
// The property pages of the current selection: one page for the scene, the background, an
// action or a scene image, shown as the document's hints say, each committing its edits
// through the model's setters.
#include <QScrollArea>

class QDir;

#include "document/DocView.h"

namespace pelio {

class CPelioSceneDoc;
class CPropertyDlg;
class CPropertyScene;
class CPropertyAction;
class CPropertyBackground;
class CPropertySceneImage;

class CPropertyView : public QScrollArea, public IDocView {
  Q_OBJECT
 public:
  explicit CPropertyView(QWidget* parent = nullptr);
  ~CPropertyView() override;

  // Registers with the document (and leaves the one before); none detaches.
  void Attach(CPelioSceneDoc* doc);
  CPelioSceneDoc* Document() const { return doc_; }

  // Commits what the focused control of the current page holds before a command runs.
  void ApplyPendingEdits();
  // Typed text waits in the current page (so saving has something to save).
  bool HasPendingEdit() const;

  CPropertyDlg* CurrentPage() const { return current_; }
  // The pages; none until first used.
  CPropertyScene* ScenePage() const { return scene_; }
  CPropertyAction* ActionPage() const { return action_; }
  CPropertyBackground* BackgroundPage() const { return background_; }
  CPropertySceneImage* ImagePage() const { return image_; }
  // Shows page (none hides the current one).
  void ShowPage(CPropertyDlg* page);

  // Pictures of each page for the first objects of the open project, and of the colour
  // palette open, as props-*.png in dir; the selection is put back afterwards.
  bool SaveScreenshots(const QDir& dir);

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;
  void OnTrack(IDocView* sender, Hint hint, const Rect& rect) override;

 signals:
  // An edit of the current page reached the model.
  void Committed();

 private:
  CPropertyScene* EnsureScenePage();
  CPropertyAction* EnsureActionPage();
  CPropertyBackground* EnsureBackgroundPage();
  CPropertySceneImage* EnsureImagePage();
  template <typename Page>
  Page* AddPage(Page*& slot);
  void DeletePages();
  void ShowTarget(CPropertyDlg* page, CSceneObject* target);
  void RefreshIfTarget(CPropertyDlg* page, const CSceneObject* object);
  bool TargetBelongsTo(const CSceneObject* object) const;
  bool TargetShowsElement(const CSceneObject* element) const;

  CPelioSceneDoc* doc_ = nullptr;
  QWidget* holder_;
  CPropertyDlg* current_ = nullptr;
  CPropertyScene* scene_ = nullptr;
  CPropertyAction* action_ = nullptr;
  CPropertyBackground* background_ = nullptr;
  CPropertySceneImage* image_ = nullptr;
};

}  // namespace pelio
