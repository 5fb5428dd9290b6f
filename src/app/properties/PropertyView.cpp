/*
 * Keeps one property page per kind of object and shows the one that matches the document's
 * selection. Hints arrive in OnUpdate: a selection hint creates the page on first use, gives it
 * its target and brings it to the front, while a change hint reloads a page only if it is
 * concerned. OnTrack passes drag rectangles on to the visible page without changing the model. The
 * pages hold a reference to the document, so they are deleted whenever another one is attached,
 * and current_ points to one of them or is null.
 */
#include "properties/PropertyView.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QVBoxLayout>

#include "document/PelioSceneDoc.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "properties/ColorCombo.h"
#include "properties/ColorPickerPopup.h"
#include "properties/CoordinateView.h"
#include "properties/PropertyAction.h"
#include "properties/PropertyBackground.h"
#include "properties/PropertyScene.h"
#include "properties/PropertySceneImage.h"

namespace pelio {

CPropertyView::CPropertyView(QWidget* parent) : QScrollArea(parent), holder_(new QWidget) {
  // A pane of its own: clicking it takes the keyboard focus, which Delete follows.
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::NoFrame);
  setWidgetResizable(true);
  setBackgroundRole(QPalette::Button);
  auto* layout = new QVBoxLayout(holder_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The stretch stays the last layout item and pushes the visible page to the top; AddPage relies
  // on it being there.
  layout->addStretch(1);
  setWidget(holder_);
}

// Takes the view off the document's list and deletes the pages. An attached document must still
// exist at this point, since RemoveView is called on it.
CPropertyView::~CPropertyView() {
  Attach(nullptr);
}

void CPropertyView::Attach(CPelioSceneDoc* doc) {
  if (doc_ == doc) return;
  // The order matters: leaving the old document first means it sends no hints while the pages are
  // being deleted, and doc_ is set before AddView because OnUpdate ignores everything without a
  // document.
  if (doc_) doc_->RemoveView(this);
  DeletePages();
  doc_ = doc;
  if (!doc_) return;
  doc_->AddView(this);
}

// The slot is a reference to the member pointer, so the page created here is found again on the
// next call. Without a document the result is null.
template <typename Page>
Page* CPropertyView::AddPage(Page*& slot) {
  if (!slot && doc_) {
    slot = new Page(*doc_, holder_);
    auto* layout = static_cast<QVBoxLayout*>(holder_->layout());
    // Inserts just before the stretch. For the first page the layout holds one item, so the index
    // is 0; for the second it holds two and the index is 1.
    layout->insertWidget(layout->count() - 1, slot);
    slot->hide();
    connect(slot, &CPropertyDlg::Committed, this, &CPropertyView::Committed);
  }
  return slot;
}

CPropertyScene* CPropertyView::EnsureScenePage() {
  return AddPage(scene_);
}
CPropertyAction* CPropertyView::EnsureActionPage() {
  return AddPage(action_);
}
CPropertyBackground* CPropertyView::EnsureBackgroundPage() {
  return AddPage(background_);
}
CPropertySceneImage* CPropertyView::EnsureImagePage() {
  return AddPage(image_);
}

void CPropertyView::DeletePages() {
  current_ = nullptr;
  for (CPropertyDlg* page : std::initializer_list<CPropertyDlg*>{scene_, action_, background_, image_}) {
    if (!page) continue;
    // Deleting a page can take the focus from one of its edit boxes. With the target gone, Commit
    // returns before it reaches the model.
    page->DropTarget();
    delete page;
  }
  scene_ = nullptr;
  action_ = nullptr;
  background_ = nullptr;
  image_ = nullptr;
}

void CPropertyView::ApplyPendingEdits() {
  if (current_) current_->ApplyPendingEdits();
}

bool CPropertyView::HasPendingEdit() const {
  return current_ && current_->HasPendingEdit();
}

void CPropertyView::ShowPage(CPropertyDlg* page) {
  if (page == current_) return;
  if (current_) current_->hide();
  current_ = page;
  if (!page) return;
  verticalScrollBar()->setValue(0);
  // A page that was hidden has missed change hints, because RefreshIfTarget serves only the
  // current one, so its values are loaded again before it appears.
  page->Refresh();
  page->show();
}

// SetTarget loads the values itself, which is needed when the page is already current: ShowPage
// then returns at once and the scroll position stays.
void CPropertyView::ShowTarget(CPropertyDlg* page, CSceneObject* target) {
  page->SetTarget(target);
  ShowPage(page);
}

void CPropertyView::RefreshIfTarget(CPropertyDlg* page, const CSceneObject* object) {
  if (page && page == current_ && page->GetTarget() == object) page->Refresh();
}

// True for the target itself and for the container of a target image. A hint about an action thus
// also reaches the image page when its image lies in that action.
bool CPropertyView::TargetBelongsTo(const CSceneObject* object) const {
  const CSceneObject* target = current_ ? current_->GetTarget() : nullptr;
  if (!target || !object) return false;
  if (target == object) return true;
  return target->GetType() == ObjectType::SceneImage &&
         static_cast<const CSceneImage*>(target)->GetContainer() == object;
}

bool CPropertyView::TargetShowsElement(const CSceneObject* element) const {
  const CSceneObject* target = current_ ? current_->GetTarget() : nullptr;
  return target && target->GetType() == ObjectType::SceneImage &&
         static_cast<const CSceneObject*>(static_cast<const CSceneImage*>(target)->GetElement()) == element;
}

bool CPropertyView::SaveScreenshots(const QDir& dir) {
  if (!doc_ || !doc_->IsOpen()) return false;
  CSceneObject* before = doc_->GetCurrentObject();
  CActionList* actions = doc_->GetActionList();
  CAction* action = actions && actions->ActionCount() > 0 ? actions->ActionAt(0) : nullptr;
  // Prefers the first image of the first action and falls back to the first one of the background.
  // With neither, image stays null and its picture is skipped without counting as a failure.
  CSceneObject* image = action && action->ImageCount() > 0 ? action->ImageAt(0) : nullptr;
  if (!image && doc_->GetBackground()->ImageCount() > 0) image = doc_->GetBackground()->ImageAt(0);
  const std::pair<CSceneObject*, const char*> shots[] = {{doc_->GetSceneInfo(), "props-scene.png"},
                                                         {action, "props-action.png"},
                                                         {doc_->GetBackground(), "props-background.png"},
                                                         {image, "props-image.png"}};
  // Inside the loop, ok stands last in the condition, so one failed picture does not stop the
  // later ones from being saved.
  bool ok = true;
  for (const auto& [object, name] : shots) {
    if (!object) continue;
    doc_->SelectObject(object);
    // Selecting only sends hints; the events must run so that the page is laid out before it is
    // grabbed.
    QApplication::processEvents();
    // The whole page, also where the bar would scroll.
    ok = current_ && current_->grab().save(dir.filePath(QString::fromLatin1(name))) && ok;
  }
  if (background_) {
    doc_->SelectObject(doc_->GetBackground());
    QApplication::processEvents();
    CColorCombo* combo = background_->ColorCombos()[0];
    combo->showPopup();
    QApplication::processEvents();
    ok = combo->Picker()->grab().save(dir.filePath(QStringLiteral("props-colors.png"))) && ok;
    combo->hidePopup();
  }
  doc_->SelectObject(before);
  QApplication::processEvents();
  return ok;
}

void CPropertyView::OnUpdate(IDocView* /*sender*/, Hint hint, CSceneObject* object) {
  if (!doc_) return;
  switch (hint) {
    case Hint::ContentsDeleted:
      // The model is going away: no page may commit into it while it is hidden.
      for (CPropertyDlg* page : std::initializer_list<CPropertyDlg*>{scene_, action_, background_, image_})
        if (page) page->DropTarget();
      ShowPage(nullptr);
      break;
    case Hint::ImageSelected:
      // The type test here and in the action case is what makes the unchecked casts inside the
      // pages valid.
      if (object && object->GetType() == ObjectType::SceneImage) ShowTarget(EnsureImagePage(), object);
      break;
    case Hint::ImageChanged:
      RefreshIfTarget(image_, object);
      break;
    case Hint::ActionSelected:
      if (object && object->GetType() == ObjectType::Background)
        ShowTarget(EnsureBackgroundPage(), doc_->GetBackground());
      else if (object && object->GetType() == ObjectType::Action)
        ShowTarget(EnsureActionPage(), object);
      break;
    case Hint::ActionChanged:
      RefreshIfTarget(action_, object);
      break;
    case Hint::ActionPlayingChanged:
    case Hint::ActionTimeChanged:
      // The image page shows its image at the action's time and holds off while it plays.
      if (TargetBelongsTo(object)) current_->Refresh();
      break;
    case Hint::BackgroundChanged:
      if (background_ && doc_->GetBackground() && background_->GetTarget() == doc_->GetBackground())
        background_->Refresh();
      break;
    case Hint::BackgroundSelected:
      ShowTarget(EnsureBackgroundPage(), doc_->GetBackground());
      break;
    // A change of the scene info also brings its page to the front, unlike the other change hints,
    // which only reload.
    case Hint::SceneInfoSelected:
    case Hint::SceneInfoChanged:
      if (doc_->GetSceneInfo()) ShowTarget(EnsureScenePage(), doc_->GetSceneInfo());
      break;
    // These can affect whichever page is visible. The image page, for one, compares its size with
    // the element's to enable a button.
    case Hint::ElementAdded:
    case Hint::ElementDeleted:
    case Hint::DesignSizeChanged:
    case Hint::Refresh:
      if (current_) current_->Refresh();
      break;
    case Hint::ElementReloaded:
      if (!TargetShowsElement(object)) break;
      // A match means the target is a scene image, which only the image page receives, so image_
      // exists here. The diagram drops its old picture before the refresh hands it the image
      // again.
      image_->Diagram()->ForgetPicture();
      current_->Refresh();
      break;
    default:
      break;
  }
  // A page never offers edits of an object that was deleted under it.
  if (current_ && current_->GetTarget() && current_->GetTarget()->IsDeleted()) ShowPage(nullptr);
}

void CPropertyView::OnTrack(IDocView* /*sender*/, Hint hint, const Rect& rect) {
  if (!current_) return;
  if (hint == Hint::ImageTracking && current_ == image_) {
    image_->ShowTrackedRect(rect);
  } else if (hint == Hint::DesignAreaTracking) {
    // The design size is the rectangle's extent, wherever it lies: left 10 and right 310 give a
    // width of 300.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (current_ == background_)
      background_->ShowDraggedSize(width, height);
    else if (current_ == image_)
      image_->ShowDraggedSize(width, height);
  }
}

}  // namespace pelio
