/*
 * Shows the project as a tree of scene info, background, actions and images, and keeps tree and
 * document in step both ways. Each item carries its model object's address; ObjectOf and FindItem
 * translate between the two, and OnUpdate changes the tree as hints arrive. Clicks, arrow keys and
 * drops go through SelectItem, which sets the document's selection and the container's image list,
 * from which drawRow paints the highlight. remembered_ is the container last worked on here; it
 * tells whether a selection moves to another container, and it must be cleared before the model
 * goes.
 */
#include "shell/ComponentsView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "document/PelioSceneDoc.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/DocCommands.h"
#include "shell/ElementDrag.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// Under this role NewItem stores the object's address as a quintptr, and ObjectOf reads it back.
constexpr int kObjectRole = Qt::UserRole;

bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

// The fill and text colours of a highlighted item.
const QColor kHighlightFill(49, 106, 197);

}  // namespace

CComponentsView::CComponentsView(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  // The highlight is drawn from the document's selection, not from the tree's own.
  setSelectionMode(QAbstractItemView::NoSelection);
  // The tree only receives drops; its items cannot be dragged to another place.
  setDragEnabled(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

// Detaching takes the view off the document's list, so that no later hint reaches a destroyed
// view.
CComponentsView::~CComponentsView() {
  Attach(nullptr);
}

// Moves the view from one document to another; null only detaches and leaves the tree empty. The
// same document again changes nothing, so the view is not added twice.
void CComponentsView::Attach(CPelioSceneDoc* doc) {
  if (doc_ == doc) return;
  if (doc_) doc_->RemoveView(this);
  doc_ = doc;
  // The remembered container belongs to the old document's model.
  remembered_ = nullptr;
  if (doc_) doc_->AddView(this);
  Rebuild();
}

// The address is not checked: it is good only while the model object lives, so an item must go
// when its object does. A null item gives null.
CSceneObject* CComponentsView::ObjectOf(const QTreeWidgetItem* item) {
  if (!item) return nullptr;
  return reinterpret_cast<CSceneObject*>(item->data(0, kObjectRole).value<quintptr>());
}

// Null, like the scene info itself, gives the root item, and some callers use that to fetch it. An
// object without an item gives null. Only addresses are compared; the object is not read.
QTreeWidgetItem* CComponentsView::FindItem(const CSceneObject* object) const {
  QTreeWidgetItem* root = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
  if (!root) return nullptr;
  if (!object || ObjectOf(root) == object) return root;
  // Depth first, each child before its next sibling.
  std::vector<QTreeWidgetItem*> stack;
  // Children are pushed last to first, so that the first is popped first. With children A and B
  // the stack gets B, then A; A is taken, its own children go above B, and B follows after them.
  for (int i = root->childCount() - 1; i >= 0; --i) stack.push_back(root->child(i));
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    if (ObjectOf(item) == object) return item;
    for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
  }
  return nullptr;
}

// The item has no parent yet: the caller must put it into the tree, which then owns it. The object
// must not be null, as its name is read at once.
QTreeWidgetItem* CComponentsView::NewItem(CSceneObject* object) const {
  auto* item = new QTreeWidgetItem;
  item->setText(0, QString::fromStdString(object->GetName()));
  item->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  return item;
}

void CComponentsView::AddImageItems(QTreeWidgetItem* parent, const CSceneContainer& container) {
  for (int i = 0; i < container.ImageCount(); ++i) parent->addChild(NewItem(container.ImageAt(i)));
}

// Makes the whole tree anew from the document, or leaves it empty while no complete project is
// open. The current item and the expanded state are lost, so a caller that needs the selection
// calls SelectDocumentSelection afterwards.
void CComponentsView::Rebuild() {
  clear();
  if (!doc_ || !doc_->IsOpen() || !doc_->GetSceneInfo() || !doc_->GetBackground()) {
    remembered_ = nullptr;
    return;
  }
  // While this is set paintEvent draws nothing, so a half-built tree does not show.
  rebuilding_ = true;
  QTreeWidgetItem* root = NewItem(doc_->GetSceneInfo());
  addTopLevelItem(root);
  QTreeWidgetItem* background = NewItem(doc_->GetBackground());
  root->addChild(background);
  AddImageItems(background, *doc_->GetBackground());
  if (const CActionList* actions = doc_->GetActionList()) {
    for (int i = 0; i < actions->ActionCount(); ++i) {
      CAction* action = actions->ActionAt(i);
      QTreeWidgetItem* item = NewItem(action);
      root->addChild(item);
      AddImageItems(item, *action);
    }
  }
  // Only the root is opened; the background and the actions start closed.
  root->setExpanded(true);
  rebuilding_ = false;
  remembered_ = nullptr;
  // The flag must be down by now, or this immediate repaint would be skipped as well.
  viewport()->repaint();
}

// The action goes last under the root, with the images it already has, and is opened, unlike the
// items made by Rebuild. Without a root, as when no project is shown, nothing happens.
void CComponentsView::AppendActionItem(CAction* action) {
  QTreeWidgetItem* root = FindItem(nullptr);
  if (!root || !action) return;
  QTreeWidgetItem* item = NewItem(action);
  root->addChild(item);
  AddImageItems(item, *action);
  item->setExpanded(true);
}

void CComponentsView::InsertImageItem(CSceneImage* image) {
  QTreeWidgetItem* parent = FindItem(image->GetContainer());
  // An image without a container makes FindItem return the root. Images do not hang directly under
  // the root, so that case ends here too.
  if (!parent || parent == FindItem(nullptr)) return;
  // The item takes the image's place among the container's live images, front first.
  const int place = image->GetContainer()->IndexOfImage(image);
  // The place is kept within the children that exist: with three items a place of 5 becomes 3, the
  // end, and an image not found, with a negative place, goes to the front.
  const int at = place <= 0 ? 0 : std::min(place, parent->childCount());
  parent->insertChild(at, NewItem(image));
}

void CComponentsView::SetSelectedItem(QTreeWidgetItem* item) {
  if (!item) return;
  // The tree's own selection model stays empty; the current item is the selected one.
  setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  scrollToItem(item);
}

// Follows the document without telling it anything back: it uses SetSelectedItem and not
// SelectItem, so that answering a selection hint does not start another selection.
void CComponentsView::SelectDocumentSelection() {
  if (!doc_) return;
  // No current object must be told apart here, because FindItem would answer null with the root.
  // The tree then keeps its current item.
  QTreeWidgetItem* item = doc_->GetCurrentObject() ? FindItem(doc_->GetCurrentObject()) : nullptr;
  if (!item) return;
  SetSelectedItem(item);
  viewport()->update();
}

bool CComponentsView::PreviewRunning() const {
  return doc_ && CDocCommands::IsPreviewRunning(*doc_);
}

// Carries a choice made in the tree over to the document. A container, or the scene info, is
// announced to the views with its own hint and leaves no image selected; an image changes its
// container's selection list. With ctrl an image is added or taken out, but only as long as the
// selection stays in the same container.
void CComponentsView::SelectItem(QTreeWidgetItem* item, bool ctrl) {
  if (!item || !doc_) return;
  CSceneObject* object = ObjectOf(item);
  SetSelectedItem(item);
  doc_->SelectObject(object);
  if (!doc_->IsOpen() || !object) return;
  CSceneContainer* container = doc_->GetCurrentContainer();
  // A container entered from another one may still hold a list from an earlier visit; it is
  // emptied before anything is added.
  if (container && container != remembered_) container->ClearSelectionSilently();
  switch (object->GetType()) {
    case ObjectType::SceneInfo:
    case ObjectType::Action:
    case ObjectType::Background: {
      // Also needed when the container has not changed, since its images would otherwise stay
      // selected beside it.
      if (container) container->ClearSelectionSilently();
      const Hint hint = object->GetType() == ObjectType::SceneInfo ? Hint::SceneInfoSelected
                        : object->GetType() == ObjectType::Action  ? Hint::ActionSelected
                                                                   : Hint::BackgroundSelected;
      doc_->UpdateAllViews(this, hint, object);
      remembered_ = container;
      break;
    }
    case ObjectType::SceneImage: {
      if (!container) return;
      auto* image = static_cast<CSceneImage*>(object);
      if (!ctrl) {
        // A plain click starts a new list with this image alone.
        container->SelectImage(image, true);
      } else if (container == remembered_ && container->IsInSelection(image)) {
        container->UnselectImage(image);
        const auto& selection = container->GetSelection();
        // The current item is always drawn highlighted, so it must leave the image just taken out.
        // It goes to the last image still in the list, or to the container when none is left: with
        // A and B selected, ctrl on B moves it to A.
        const CSceneObject* rest =
            selection.empty() ? static_cast<CSceneObject*>(container) : selection.back();
        if (QTreeWidgetItem* restItem = FindItem(rest)) SetSelectedItem(restItem);
        JiggleCursor();
      } else {
        // Another container's list was emptied above, so this starts a new list there.
        container->SelectImage(image, container != remembered_);
      }
      remembered_ = container;
      break;
    }
    default:
      break;
  }
  viewport()->update();
}

void CComponentsView::JiggleCursor() {
  // The pointer hops down and back so that the item under it is hit-tested afresh.
  const QPoint where = QCursor::pos();
  // The blank cursor hides the hop while it lasts.
  setCursor(Qt::BlankCursor);
  QCursor::setPos(where + QPoint(0, 25));
  // As the timer's context is this view, the callback is dropped if the view is destroyed within
  // the 100 ms.
  QTimer::singleShot(100, this, [this, where] {
    QCursor::setPos(where);
    unsetCursor();
  });
}

// A row is highlighted as the current item or as an image in the current container's list, so
// several rows can be lit at once. Images of other containers do not count.
bool CComponentsView::IsHighlighted(const QTreeWidgetItem* item) const {
  if (!item) return false;
  if (item == currentItem()) return true;
  const CSceneObject* object = ObjectOf(item);
  if (!doc_ || !doc_->IsOpen() || !object || object->GetType() != ObjectType::SceneImage) return false;
  const CSceneContainer* container = doc_->GetCurrentContainer();
  return container && container->IsInSelection(static_cast<const CSceneImage*>(object));
}

// Brings the tree up to date with one change of the document. Added, removed and renamed objects
// touch only their own items, which keeps the rest of the tree expanded as it was; opening a
// project and reordering images rebuild it all.
void CComponentsView::OnUpdate(IDocView* /*sender*/, Hint hint, CSceneObject* object) {
  switch (hint) {
    case Hint::ProjectOpened:
      setAcceptDrops(true);
      // Drag events of a scroll area arrive at its viewport, so the viewport's setting is switched
      // along with the widget's.
      viewport()->setAcceptDrops(true);
      Rebuild();
      break;
    case Hint::ContentsDeleted:
      // The model is gone: nothing of it may be touched from here on.
      remembered_ = nullptr;
      clear();
      setAcceptDrops(false);
      viewport()->setAcceptDrops(false);
      break;
    case Hint::ImageSelected:
    case Hint::ActionSelected:
    case Hint::BackgroundSelected:
      SelectDocumentSelection();
      break;
    case Hint::SceneInfoSelected:
      // The scene info is no container of images, so the list of the container last used here is
      // emptied.
      if (remembered_) remembered_->ClearSelectionSilently();
      viewport()->update();
      SelectDocumentSelection();
      break;
    case Hint::ImageChanged:
    case Hint::ActionChanged:
    case Hint::BackgroundChanged:
    case Hint::SceneInfoChanged:
      if (object) {
        if (QTreeWidgetItem* item = FindItem(object); item && ObjectOf(item) == object)
          item->setText(0, QString::fromStdString(object->GetName()));
      }
      break;
    case Hint::ImageAdded:
      if (object && object->GetType() == ObjectType::SceneImage) {
        // The image may have an item already, for instance when its action was appended together
        // with its images; a second one must not appear.
        if (QTreeWidgetItem* item = FindItem(object); !item || ObjectOf(item) != object)
          InsertImageItem(static_cast<CSceneImage*>(object));
      }
      break;
    case Hint::ImageDeleted:
    case Hint::ActionDeleted:
      if (object) {
        QTreeWidgetItem* item = FindItem(object);
        // Deleting an item takes it out of the tree and deletes its children, so an action's image
        // items go with it.
        if (item && ObjectOf(item) == object) delete item;
      }
      break;
    case Hint::ImageReordered:
      Rebuild();
      // The rebuild has dropped the current item, so it is set again from the document.
      SelectDocumentSelection();
      break;
    case Hint::ActionAdded:
      if (object && object->GetType() == ObjectType::Action) AppendActionItem(static_cast<CAction*>(object));
      break;
    case Hint::Refresh:
      // Selects the current item afresh as by a plain click, so a multiple selection of images
      // shrinks to that one. Without a current item nothing happens.
      SelectItem(currentItem(), false);
      break;
    default:
      break;
  }
}

// Makes the menu for the item's kind of object and hands it to the caller, who must keep it while
// it is open. Null means no menu: no item, no open project or an object of another kind.
std::unique_ptr<QMenu> CComponentsView::BuildContextMenu(QTreeWidgetItem* item) {
  const CSceneObject* object = ObjectOf(item);
  if (!object || !doc_ || !doc_->IsOpen()) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  auto add = [&](int id, std::string_view text) {
    QAction* a = menu->addAction(Q(text));
    a->setData(id);
    // The id is captured by value because the slot runs after this function has returned.
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    return a;
  };
  QAction* reloadAll = nullptr;
  switch (object->GetType()) {
    case ObjectType::SceneInfo:
      add(cmd::kAddAction, str::CmdAddActionMenu);
      menu->addSeparator();
      reloadAll = add(cmd::kReloadAll, str::CmdReloadMenu);
      break;
    case ObjectType::Background:
      add(cmd::kAddAction, str::CmdAddActionMenu);
      menu->addSeparator();
      add(cmd::kAddImage, str::CmdAddImageMenu);
      add(cmd::kAddSound, str::CmdAddSoundMenu);
      menu->addSeparator();
      reloadAll = add(cmd::kReloadAll, str::CmdReloadMenu);
      break;
    case ObjectType::Action: {
      add(cmd::kAddAction, str::CmdAddActionMenu);
      QAction* del = add(cmd::kDeleteAction, str::CmdDeleteMenu);
      menu->addSeparator();
      QAction* image = add(cmd::kAddImage, str::CmdAddImageMenu);
      QAction* sound = add(cmd::kAddSound, str::CmdAddSoundMenu);
      menu->addSeparator();
      QAction* start = add(cmd::kStartPreview, str::CmdPreviewMenu);
      QAction* stop = add(cmd::kStopPreview, str::CmdPreviewStopMenu);
      menu->addSeparator();
      reloadAll = add(cmd::kReloadAll, str::CmdReloadMenu);
      // Both preview entries were added so that either stands in the same place; the one that does
      // not fit is taken out. A playing action can be neither deleted nor given new media.
      if (static_cast<const CAction*>(object)->IsPlaying()) {
        menu->removeAction(start);
        del->setEnabled(false);
        image->setEnabled(false);
        sound->setEnabled(false);
      } else {
        menu->removeAction(stop);
      }
      break;
    }
    case ObjectType::SceneImage: {
      QAction* image = add(cmd::kAddImage, str::CmdAddImageMenu);
      QAction* del = add(cmd::kDeleteImage, str::CmdDeleteMenu);
      menu->addSeparator();
      add(cmd::kReloadImages, str::TreeReloadMenu);
      // An image's menu asks whether any preview runs in the document, not whether one particular
      // action plays.
      if (PreviewRunning()) {
        image->setEnabled(false);
        del->setEnabled(false);
      }
      break;
    }
    default:
      return nullptr;
  }
  const CElementsLibrary* library = doc_->GetElementsLibrary();
  // With an empty library there is nothing to reload. The pointer is null for an image's menu,
  // which has no such entry.
  if (reloadAll && (!library || library->ElementCount() == 0)) reloadAll->setEnabled(false);
  return menu;
}

// Works on the document's current selection, not on the item the menu was opened for. The right
// click in mousePressEvent has made the two agree beforehand.
void CComponentsView::RunCommand(int id) {
  if (!doc_ || !doc_->IsOpen()) return;
  switch (id) {
    case cmd::kAddAction:
      // From the tree the new action is appended; the selection stays where it is.
      doc_->GetActionList()->AddAction();
      break;
    case cmd::kDeleteAction:
      if (CSceneObject* current = doc_->GetCurrentObject();
          current && current->GetType() == ObjectType::Action)
        doc_->GetActionList()->DeleteAction(static_cast<CAction*>(current));
      break;
    case cmd::kDeleteImage:
      if (CSceneContainer* container = doc_->GetCurrentContainer()) {
        container->DeleteSelectedImages();
        // The deletion may have removed the current item; the document is set to the item that the
        // tree has as current now.
        SelectItem(currentItem(), false);
      }
      break;
    case cmd::kAddImage:
      doc_->AddImages();
      break;
    case cmd::kAddSound:
      doc_->AddSound();
      break;
    case cmd::kReloadImages:
      if (CSceneContainer* container = doc_->GetCurrentContainer()) {
        // Reloading may touch the list through hints; walk a copy.
        const std::vector<CSceneImage*> selection = container->GetSelection();
        for (CSceneImage* image : selection)
          if (CImageElement* element = image->GetElement()) element->Reload();
      }
      break;
    case cmd::kReloadAll:
      if (CElementsLibrary* library = doc_->GetElementsLibrary()) library->ReloadAll();
      break;
    case cmd::kStartPreview:
    case cmd::kStopPreview:
      // One case serves both ids: the comparison gives true for start and false for stop.
      if (CAction* action = doc_->GetCurrentAction()) action->SetPlaying(id == cmd::kStartPreview);
      break;
    default:
      break;
  }
}

void CComponentsView::AddElementAt(QTreeWidgetItem* item, CElement* element) {
  // A library element let go over the item goes into the item's container.
  if (!doc_ || !doc_->IsOpen() || !item || !element) return;
  // AddSelectedElement is given no element, so the library must have it selected first, and the
  // target item must be selected before the call as well.
  doc_->GetElementsLibrary()->Select(element);
  // SelectItem compares the target's container with this one to see whether the selection moves
  // elsewhere.
  remembered_ = doc_->GetCurrentContainer();
  SelectItem(item, false);
  doc_->AddSelectedElement();
}

// URLs of every kind pass here; dropEvent sorts out the local files.
bool CComponentsView::AcceptsDrag(const QMimeData* data, QPoint at) const {
  if (!doc_ || !doc_->IsOpen() || !itemAt(at)) return false;
  return data->hasUrls() || CElementDrag::CanDrop(data, doc_);
}

// The place is not tested yet: a drag refused on entry gets no move events, and it may still reach
// an item later.
void CComponentsView::dragEnterEvent(QDragEnterEvent* e) {
  const bool element = CElementDrag::CanDrop(e->mimeData(), doc_);
  if (doc_ && doc_->IsOpen() && (e->mimeData()->hasUrls() || element))
    e->acceptProposedAction();
  else
    e->ignore();
}

void CComponentsView::dragMoveEvent(QDragMoveEvent* e) {
  // Only an item can take files or an element.
  if (AcceptsDrag(e->mimeData(), e->position().toPoint()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void CComponentsView::dropEvent(QDropEvent* e) {
  QTreeWidgetItem* item = itemAt(e->position().toPoint());
  if (!doc_ || !doc_->IsOpen() || !item) return;
  // An element of the library comes first, so that its data is not also read as a list of files.
  if (CElementDrag::CanDrop(e->mimeData(), doc_)) {
    e->acceptProposedAction();
    AddElementAt(item, CElementDrag::ElementOf(e->mimeData(), *doc_));
    return;
  }
  std::vector<std::string> files;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
  // With no local file among the URLs the drop is left unaccepted.
  if (files.empty()) return;
  e->acceptProposedAction();
  DropFiles(item, files);
}

void CComponentsView::DropFiles(QTreeWidgetItem* item, const std::vector<std::string>& files) {
  if (!doc_ || !doc_->IsOpen() || !item) return;
  // The files go to the container of the item they were dropped on.
  remembered_ = doc_->GetCurrentContainer();
  // The old list is emptied even when the target lies in the same container, so the drop starts
  // from the target item alone.
  if (remembered_) remembered_->ClearSelectionSilently();
  SelectItem(item, false);
  doc_->DropFilesOnScene(files);
}

void CComponentsView::mousePressEvent(QMouseEvent* e) {
  QTreeWidgetItem* item = itemAt(e->position().toPoint());
  // A press beside every item does nothing at all.
  if (!item) return;
  const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
  if (e->button() == Qt::LeftButton) {
    // The control's own handling first (expanding, the caret); the tree's selected item
    // is then set by the selection, which may move it elsewhere.
    QTreeWidget::mousePressEvent(e);
    SelectItem(item, ctrl);
    return;
  }
  if (e->button() == Qt::RightButton) {
    // A right click on an image of a multiple selection keeps that selection for the menu.
    const CSceneObject* object = ObjectOf(item);
    const CSceneContainer* container = doc_ && doc_->IsOpen() ? doc_->GetCurrentContainer() : nullptr;
    const bool inList = object && object->GetType() == ObjectType::SceneImage && container &&
                        container->IsInSelection(static_cast<const CSceneImage*>(object));
    if (!inList) SelectItem(item, ctrl);
    // The tree's own handling is left out for the right button, so a kept multiple selection keeps
    // its current item too.
    return;
  }
  QTreeWidget::mousePressEvent(e);
}

void CComponentsView::contextMenuEvent(QContextMenuEvent* e) {
  // A menu opened by key belongs to the current item, since the pointer may be anywhere.
  QTreeWidgetItem* item = e->reason() == QContextMenuEvent::Mouse ? itemAt(e->pos()) : currentItem();
  std::unique_ptr<QMenu> menu = BuildContextMenu(item);
  if (!menu) return;
  // This call blocks until the menu closes, and the chosen command runs within it; the menu is
  // destroyed on return.
  menu->exec(e->globalPos());
}

void CComponentsView::keyPressEvent(QKeyEvent* e) {
  const bool leftButtonUp = !QApplication::mouseButtons().testFlag(Qt::LeftButton);
  if (IsArrowKey(e->key()) && leftButtonUp && doc_ && doc_->IsOpen()) {
    // The tree moves its current item below; without this the images selected before would stay
    // highlighted beside it. The document itself follows on release.
    if (CSceneContainer* container = doc_->GetCurrentContainer()) container->ClearSelectionSilently();
  } else if (e->key() == Qt::Key_Delete && doc_ && doc_->IsOpen() && !PreviewRunning()) {
    // Delete goes by the document's current object and applies to actions and images only; the
    // background and the scene info stay. A running preview blocks it.
    CSceneObject* current = doc_->GetCurrentObject();
    if (current && current->GetType() == ObjectType::Action) {
      doc_->GetActionList()->DeleteAction(static_cast<CAction*>(current));
    } else if (current && current->GetType() == ObjectType::SceneImage) {
      if (CSceneContainer* container = doc_->GetCurrentContainer()) container->DeleteSelectedImages();
      // Selects whichever item is current after the deletion, so that document and tree agree
      // again.
      SelectItem(currentItem(), false);
    }
  }
  QTreeWidget::keyPressEvent(e);
}

void CComponentsView::keyReleaseEvent(QKeyEvent* e) {
  const bool leftButtonUp = !QApplication::mouseButtons().testFlag(Qt::LeftButton);
  if (IsArrowKey(e->key()) && leftButtonUp) {
    // The document follows the keyboard once the key comes up.
    SelectItem(currentItem(), e->modifiers().testFlag(Qt::ControlModifier));
    return;
  }
  QTreeWidget::keyReleaseEvent(e);
}

void CComponentsView::paintEvent(QPaintEvent* e) {
  // Set only within Rebuild, which repaints the viewport itself when it is done.
  if (rebuilding_) return;
  QTreeWidget::paintEvent(e);
}

void CComponentsView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  const QTreeWidgetItem* item = itemFromIndex(index);
  // The tree's selection model stays empty, so the selected state is put in or taken out here for
  // each row.
  if (IsHighlighted(item)) {
    opt.state |= QStyle::State_Selected;
    opt.palette.setColor(QPalette::Highlight, kHighlightFill);
    opt.palette.setColor(QPalette::HighlightedText, Qt::white);
  } else {
    opt.state &= ~QStyle::State_Selected;
  }
  // Without this state the style draws no focus frame around the row.
  opt.state &= ~QStyle::State_HasFocus;
  QTreeWidget::drawRow(painter, opt, index);
}

}  // namespace pelio
