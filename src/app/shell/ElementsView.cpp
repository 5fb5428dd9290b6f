/*
 * Shows the library of the attached document and turns mouse, keys, menu choices and dropped files
 * into calls on the document and its library. Selection and element count are not stored here but
 * read afresh through Library() and Selected(). Changes come back as hints to OnUpdate, which
 * brings scroll ranges, cached drawings and missing marks up to date and asks for a repaint. The
 * menu, Enter, Delete and the double click all go through RunCommand, so checks on the state
 * belong there. Grid coordinates are viewport points plus Offset().
 */
#include "shell/ElementsView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <map>

#include "document/PelioSceneDoc.h"
#include "model/ElementFileFacts.h"
#include "model/ElementsLibrary.h"
#include "res/Strings.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/DocCommands.h"
#include "shell/ElementDrag.h"
#include "shell/ElementInfoText.h"
#include "shell/FilePropertiesDlg.h"
#include "shell/ImageToolBar.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// A deleted file is looked for this often while the view is shown.
constexpr int kFileCheckMs = 2000;

QCursor DragCursor() {
  EnsureAppPictures();
  const QPixmap picture(QStringLiteral(":/icons/drag_element.png"));
  // The picture's hot spot is at (1, 1). The fallback is a standard shape without a pixmap, which
  // StartDrag allows for.
  return picture.isNull() ? QCursor(Qt::DragCopyCursor) : QCursor(picture, 1, 1);
}

}  // namespace

CElementsView::CElementsView(QWidget* parent) : QAbstractScrollArea(parent) {
  // A pane of its own: clicking it takes the keyboard focus, which the keys follow.
  setFocusPolicy(Qt::StrongFocus);
  // Paint fills its whole area itself, starting with white, so Qt need not clear the viewport
  // first. Code that paints less than the exposed area would leave stale pixels.
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The timer is owned by the view and does not run yet; showEvent starts it and hideEvent stops
  // it.
  fileCheck_ = new QTimer(this);
  fileCheck_->setInterval(kFileCheckMs);
  connect(fileCheck_, &QTimer::timeout, this, [this] {
    if (RefreshMissingFiles()) viewport()->update();
  });
  UpdateScrollSize();
}

CElementsView::~CElementsView() {
  // Leaves the document, so that it sends no hints to a destroyed view. The document must
  // therefore still exist at this point, or have been detached before.
  Attach(nullptr);
}

void CElementsView::Attach(CPelioSceneDoc* doc) {
  // Attaching the same document again changes nothing, so it is not registered twice.
  if (doc_ == doc) return;
  if (doc_) doc_->RemoveView(this);
  doc_ = doc;
  // The cached drawings and the missing set are keyed by elements of the previous document and
  // must go before anything is measured or drawn for the new one.
  painter_.Clear();
  missing_.clear();
  armed_ = dragging_ = false;
  if (doc_) doc_->AddView(this);
  setAcceptDrops(IsOpen());
  viewport()->setAcceptDrops(IsOpen());
  UpdateScrollSize();
  RefreshMissingFiles();
  viewport()->update();
}

bool CElementsView::IsOpen() const {
  // An attached document is not enough: it must also be open and have a library. Library() and
  // Selected() build on this test and give null otherwise.
  return doc_ && doc_->IsOpen() && doc_->GetElementsLibrary();
}

CElementsLibrary* CElementsView::Library() const {
  return IsOpen() ? doc_->GetElementsLibrary() : nullptr;
}

CElement* CElementsView::Selected() const {
  CElementsLibrary* library = Library();
  CElement* selected = library ? library->GetSelected() : nullptr;
  // An element whose import was undone may still be the library's choice.
  return selected && !selected->IsDeleted() ? selected : nullptr;
}

bool CElementsView::PreviewRunning() const {
  return doc_ && CDocCommands::IsPreviewRunning(*doc_);
}

CElementsGrid CElementsView::Grid() const {
  const CElementsLibrary* library = Library();
  // Uses the width of the whole view, not of the viewport. The column count then does not depend
  // on whether the vertical scroll bar shows, so the bar's coming and going cannot reflow the
  // grid.
  return CElementsGrid(width(), library ? library->ElementCount() : 0, library != nullptr);
}

CElement* CElementsView::ElementAtPlace(int place) const {
  const CElementsLibrary* library = Library();
  return library ? library->ElementAt(place) : nullptr;
}

int CElementsView::PlaceOf(const CElement* element) const {
  const CElementsLibrary* library = Library();
  return library && element ? library->IndexOfElement(element) : -1;
}

QPoint CElementsView::Offset() const {
  // Added to a viewport point, this gives grid coordinates; subtracted from a grid rectangle, it
  // gives viewport coordinates.
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CElementsView::UpdateScrollSize() {
  const CElementsGrid grid = Grid();
  const QSize total = grid.ScrollSize();
  const QSize client = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // The range is what does not fit. With 40 elements in 3 columns there are 14 rows, 1918 pixels
  // high; a viewport 500 high leaves 0 to 1418. When everything fits the range is 0 to 0, and Qt
  // clamps the current value into a range that shrinks.
  h->setRange(0, std::max(0, total.width() - client.width()));
  v->setRange(0, std::max(0, total.height() - client.height()));
  h->setPageStep(std::max(client.width(), 1));
  v->setPageStep(std::max(client.height(), 1));
  h->setSingleStep(total.isEmpty() ? 0 : CElementsGrid::kColumnPitch);
  v->setSingleStep(total.isEmpty() ? 0 : CElementsGrid::kRowPitch);
}

void CElementsView::SelectAt(QPoint viewportPoint) {
  CElementsLibrary* library = Library();
  if (!library) return;
  const int place = Grid().PlaceAt(viewportPoint + Offset());
  // A click in a gap or on empty ground selects null, which clears the library's selection.
  library->Select(place >= 0 ? ElementAtPlace(place) : nullptr);
  viewport()->update();
}

void CElementsView::MoveSelection(bool next) {
  CElementsLibrary* library = Library();
  const int count = library ? library->ElementCount() : 0;
  if (count == 0) return;
  const int p = PlaceOf(Selected());
  // Going back adds count - 1 instead of subtracting 1, so the remainder is never taken of a
  // negative number: with 5 elements, place 0 goes to (0 + 4) % 5 = 4 and place 4 goes on to 5 % 5
  // = 0. With nothing selected, the move starts at the first or the last element.
  const int place = p < 0 ? (next ? 0 : count - 1) : (p + (next ? 1 : count - 1)) % count;
  CElement* element = library->ElementAt(place);
  library->Select(element);
  ScrollIntoView(element);
  viewport()->update();
}

void CElementsView::ScrollIntoView(const CElement* element) {
  const int place = PlaceOf(element);
  // Covers null and elements that have no place in the library, so callers may pass a hint's
  // object unchecked.
  if (place < 0) return;
  const CElementsGrid grid = Grid();
  const QRect hit = grid.HitRect(place).translated(-Offset());
  // An element whose hit rectangle is fully visible does not move the view, which keeps clicks
  // from making the grid jump.
  if (viewport()->rect().contains(hit)) return;
  const QPoint cell = grid.CellOrigin(place);
  // A bar with a range is one that shows (its showing follows the range a moment later).
  if (horizontalScrollBar()->maximum() > 0) horizontalScrollBar()->setValue(cell.x() - CElementsGrid::kMarginLeft);
  // Brings the element's row to the top edge with its margin: place 7 in 3 columns lies at y 281,
  // so the bar goes to 274. The scroll bar clamps values beyond its range.
  if (verticalScrollBar()->maximum() > 0) verticalScrollBar()->setValue(cell.y() - CElementsGrid::kMarginTop);
}

bool CElementsView::RefreshMissingFiles() {
  // The set is built anew and compared with the old one, so the timer's checks cause a repaint
  // only when a file has gone or come back. Each check tests the file of every live element.
  // Without a project the set comes out empty.
  std::unordered_set<const CElement*> now;
  if (const CElementsLibrary* library = Library()) {
    for (int i = 0; i < library->RawElementCount(); ++i) {
      const CElement* element = library->RawElementAt(i);
      if (!element->IsDeleted() && !ElementFilePresent(*element)) now.insert(element);
    }
  }
  if (now == missing_) return false;
  missing_ = std::move(now);
  return true;
}

bool CElementsView::IsMarkedMissing(const CElement* element) const {
  return missing_.count(element) != 0;
}

QString CElementsView::ToolTipOf(const CElement& element) const {
  return ElementInfoText(element);
}

// ---- painting ----

void CElementsView::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  const QPoint offset = Offset();
  // The painter moves by minus the offset and the exposed area by plus the offset, so Paint can
  // work in grid coordinates.
  painter.translate(-offset);
  Paint(painter, e->rect().translated(offset));
}

void CElementsView::Paint(QPainter& painter, const QRect& area) {
  painter_.Paint(painter, area, Library(), Grid(), Selected(), missing_);
}

void CElementsView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollSize();
}

bool CElementsView::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int place = IsOpen() ? Grid().PlaceAt(help->pos() + Offset()) : -1;
    if (const CElement* element = place >= 0 ? ElementAtPlace(place) : nullptr)
      QToolTip::showText(help->globalPos(), ToolTipOf(*element), viewport(),
                         Grid().HitRect(place).translated(-Offset()));
    else
      QToolTip::hideText();
    return true;
  }
  // The viewport can change size while the view does not, when a scroll bar appears or goes, so
  // ranges and page steps are worked out here too.
  if (e->type() == QEvent::Resize) UpdateScrollSize();
  return QAbstractScrollArea::viewportEvent(e);
}

void CElementsView::showEvent(QShowEvent* e) {
  QAbstractScrollArea::showEvent(e);
  // No checks ran while the view was hidden, so the marks may be out of date; this one does not
  // wait for the first timer tick.
  if (RefreshMissingFiles()) viewport()->update();
  fileCheck_->start();
}

void CElementsView::hideEvent(QHideEvent* e) {
  fileCheck_->stop();
  QAbstractScrollArea::hideEvent(e);
}

// ---- the document's hints ----

void CElementsView::OnUpdate(IDocView* /*sender*/, Hint hint, CSceneObject* object) {
  switch (hint) {
    case Hint::ProjectOpened:
    case Hint::ContentsDeleted:
      // Another model: nothing of the one before may be touched from here on.
      painter_.Clear();
      missing_.clear();
      armed_ = dragging_ = false;
      // Files may be dropped only while a project is open. The view and its viewport are switched
      // together.
      setAcceptDrops(hint == Hint::ProjectOpened);
      viewport()->setAcceptDrops(hint == Hint::ProjectOpened);
      UpdateScrollSize();
      RefreshMissingFiles();
      viewport()->update();
      break;
    case Hint::ElementSelected:
      // The cast is unchecked: this hint must carry an element or null, and null scrolls nothing.
      ScrollIntoView(static_cast<CElement*>(object));
      // After a deletion the new selection must show before a second Delete.
      viewport()->update();
      break;
    case Hint::ElementAdded:
    case Hint::ElementDeleted:
      // The count has changed, so the number of rows, and with it the vertical range, may have
      // too.
      UpdateScrollSize();
      RefreshMissingFiles();
      viewport()->update();
      break;
    case Hint::ElementReloaded:
      // Drops the old thumbnail and label so that the next paint makes them from the reloaded
      // element. Its file may also have come back, hence the new check.
      painter_.Forget(static_cast<CElement*>(object));
      RefreshMissingFiles();
      viewport()->update();
      break;
    default:
      break;
  }
}

// ---- commands and the context menu ----

std::unique_ptr<QMenu> CElementsView::BuildContextMenu() {
  CElementsLibrary* library = Library();
  if (!library) return nullptr;
  // The caller owns the menu, but the view is its Qt parent, so the menu has to be released before
  // the view is destroyed.
  auto menu = std::make_unique<QMenu>(this);
  // The actions by command id, so that the trimming below can find them again after the full menu
  // for the selection's kind is built.
  std::map<int, QAction*> items;
  auto add = [&](int id, std::string_view text) {
    QAction* a = menu->addAction(Q(text));
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    items[id] = a;
  };
  const CElement* selected = Selected();
  if (selected) {
    add(cmd::kAddToBackground, str::LibPopupAddToBackground);
    add(cmd::kAddToAction, str::LibPopupAddToAction);
    menu->addSeparator();
    add(cmd::kDeleteElement, str::CmdDeleteMenu);
    if (selected->IsImage()) {
      add(cmd::kReloadImages, str::TreeReloadMenu);
      menu->addSeparator();
      add(cmd::kStopAudition, str::LibPopupStopAuditionS);
    } else {
      add(cmd::kReloadSound, str::TreeReloadMenu);
      menu->addSeparator();
      add(cmd::kAudition, str::LibPopupAudition);
      add(cmd::kStopAudition, str::LibPopupStopAuditionP);
      menu->addSeparator();
    }
    add(cmd::kImportElement, str::LibPopupImport);
    add(cmd::kReloadAll, str::CmdReloadMenu);
    menu->addSeparator();
    add(cmd::kExploreFolder, str::LibPopupOpenFolder);
    add(cmd::kFileProperties, str::LibPopupProperties);
  } else {
    add(cmd::kStopAudition, str::LibPopupStopAuditionP);
    add(cmd::kImportElement, str::LibPopupImport);
    add(cmd::kReloadAll, str::CmdReloadMenu);
  }
  auto remove = [&](int id) {
    // An id that this variant of the menu lacks is simply passed over, so the calls below need not
    // know which branch ran.
    if (auto it = items.find(id); it != items.end()) {
      menu->removeAction(it->second);
      items.erase(it);
    }
  };
  if (selected && !doc_->GetCurrentAction()) remove(cmd::kAddToAction);
  // Play and stop exclude each other: while a sound plays Audition goes, otherwise Stop goes.
  // Separators left side by side are collapsed by QMenu.
  remove(library->IsPlaying() ? cmd::kAudition : cmd::kStopAudition);
  // Both branches above add this command, so the lookup finds an action; for an id not added,
  // operator[] would insert a null pointer.
  if (library->ElementCount() == 0) items[cmd::kReloadAll]->setEnabled(false);
  // Graying covers the menu alone; RunCommand tests the preview again for Enter and the double
  // click.
  if (PreviewRunning()) {
    for (int id : {cmd::kAddToBackground, cmd::kAddToAction})
      if (auto it = items.find(id); it != items.end()) it->second->setEnabled(false);
  }
  return menu;
}

void CElementsView::RunCommand(int id) {
  CElementsLibrary* library = Library();
  if (!library) return;
  // Read at the moment of running, not when the menu was built, so a selection that has gone in
  // between is seen as null by the cases that test it.
  CElement* selected = Selected();
  switch (id) {
    case cmd::kImportElement:
      doc_->ImportToLibrary(true);
      break;
    case cmd::kDeleteElement:
      if (selected) library->Delete(selected);
      break;
    case cmd::kAddToBackground:
      if (!PreviewRunning()) doc_->AddSelectedElementToBackground();
      break;
    case cmd::kAddToAction:
      if (!PreviewRunning()) doc_->AddSelectedElement();
      break;
    case cmd::kAudition:
      if (selected && selected->IsSound()) library->Play(selected);
      break;
    case cmd::kStopAudition:
      library->Stop();
      break;
    case cmd::kReloadImages:
    case cmd::kReloadSound:
      // The command must match the element's kind: for a sound, kReloadImages compares false with
      // true and does nothing, while kReloadSound compares false with false and reloads.
      if (selected && selected->IsImage() == (id == cmd::kReloadImages)) selected->Reload();
      break;
    case cmd::kReloadAll:
      library->ReloadAll();
      break;
    case cmd::kExploreFolder:
      if (selected) OpenFolderOfSelected();
      break;
    case cmd::kFileProperties:
      if (selected) ShowPropertiesOfSelected();
      break;
    default:
      break;
  }
}

void CElementsView::OpenFolderOfSelected() {
  // Dereferences the selection unchecked, as ShowPropertiesOfSelected does; RunCommand calls both
  // only with an element selected.
  const QString folder = ElementFolder(*Selected());
  if (folderOpener_)
    folderOpener_(folder);
  else
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void CElementsView::ShowPropertiesOfSelected() {
  if (propertiesShower_)
    propertiesShower_(*Selected());
  else
    ShowFileProperties(window(), *Selected());
}

void CElementsView::contextMenuEvent(QContextMenuEvent* e) {
  std::unique_ptr<QMenu> menu = BuildContextMenu();
  if (!menu) return;
  // Blocks until the menu closes, which keeps it alive while the chosen command runs. A right
  // click has already selected the element under the pointer in mousePressEvent, so the menu fits
  // that element.
  menu->exec(e->globalPos());
}

// ---- keys and mouse ----

bool CElementsView::focusNextPrevChild(bool next) {
  // Tab moves through the elements while a project is open.
  if (IsOpen()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void CElementsView::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
  switch (e->key()) {
    // Tab arrives here because focusNextPrevChild returns false while a project is open; Qt then
    // passes it on as an ordinary key.
    case Qt::Key_Tab:
      MoveSelection(!shift);
      return;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    // Up and Down step by one element like Left and Right, not by a row. Returning early also
    // keeps the base class from scrolling on these keys.
    case Qt::Key_Up:
      MoveSelection(false);
      return;
    case Qt::Key_Right:
    case Qt::Key_Down:
      MoveSelection(true);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (IsOpen()) RunCommand(cmd::kAddToAction);
      return;
    case Qt::Key_Delete:
      RunCommand(cmd::kDeleteElement);
      return;
    default:
      break;
  }
  QAbstractScrollArea::keyPressEvent(e);
}

void CElementsView::mousePressEvent(QMouseEvent* e) {
  QAbstractScrollArea::mousePressEvent(e);
  // The base handler ignores the event; accepting it afterwards keeps the press from going on to
  // the parent widget.
  e->accept();
  if (e->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    SelectAt(e->position().toPoint());
    // SelectAt has just cleared the selection if the press missed, so a drag is armed only by a
    // press on an element.
    armed_ = Selected() != nullptr;
    pressPos_ = e->position().toPoint();
  } else if (e->button() == Qt::RightButton) {
    SelectAt(e->position().toPoint());
  }
}

void CElementsView::mouseMoveEvent(QMouseEvent* e) {
  // Exact comparisons: a second button or a held modifier key prevents the drag.
  const bool leftOnly = e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier;
  if (leftOnly && armed_ && !dragging_ &&
      (e->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
    StartDrag();
    return;
  }
  QAbstractScrollArea::mouseMoveEvent(e);
}

void CElementsView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) dragging_ = false;
  QAbstractScrollArea::mouseReleaseEvent(e);
  e->accept();
}

void CElementsView::mouseDoubleClickEvent(QMouseEvent* e) {
  QAbstractScrollArea::mouseDoubleClickEvent(e);
  e->accept();
  // The first press of the double click has already set the selection this command works on.
  if (e->button() == Qt::LeftButton && IsOpen()) RunCommand(cmd::kAddToAction);
}

void CElementsView::wheelEvent(QWheelEvent* e) {
  // A notch moves one row or one column; a touchpad moves by its pixels.
  QPoint d = e->pixelDelta();
  if (d.isNull()) {
    const QPoint notches = e->angleDelta();
    // Qt reports 120 units per notch. Multiplying first keeps part notches: 40 units give 40 * 137
    // / 120 = 45 pixels, where dividing first would give 0.
    d = QPoint(notches.x() * CElementsGrid::kColumnPitch / 120, notches.y() * CElementsGrid::kRowPitch / 120);
  }
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
  // Accepted even at the end of the range, so the wheel does not start to scroll a parent.
  e->accept();
}

void CElementsView::StartDrag() {
  const CElement* element = Selected();
  if (!element) return;
  // Set for the whole drag, so that mouse moves handled meanwhile do not start a second one.
  dragging_ = true;
  viewport()->setCursor(DragCursor());
  std::unique_ptr<QMimeData> data = CElementDrag::MakeMimeData(*doc_, *element);
  if (dragRunner_) {
    dragRunner_(std::move(data));
  } else {
    // The drop lands in whichever view is under the pointer at the release.
    auto* drag = new QDrag(this);
    // The drag object takes ownership of the data, hence the release.
    drag->setMimeData(data.release());
    const QPixmap cursor = DragCursor().pixmap();
    if (!cursor.isNull()) drag->setDragCursor(cursor, Qt::CopyAction);
    drag->exec(Qt::CopyAction);
  }
  // The drag ends with the button's release, which the drag itself took.
  dragging_ = false;
  viewport()->unsetCursor();
}

// ---- files from a file manager ----

void CElementsView::dragEnterEvent(QDragEnterEvent* e) {
  if (IsOpen() && e->mimeData()->hasUrls())
    e->acceptProposedAction();
  else
    e->ignore();
}

void CElementsView::dragMoveEvent(QDragMoveEvent* e) {
  // The same test as on entry, made again for each move, so a project that closes during the drag
  // stops the acceptance.
  if (IsOpen() && e->mimeData()->hasUrls())
    e->acceptProposedAction();
  else
    e->ignore();
}

void CElementsView::dropEvent(QDropEvent* e) {
  if (!IsOpen()) return;
  std::vector<std::string> files;
  // Takes local files and skips other URLs: two files and a web link give two paths. If none is
  // left, the drop is not accepted and the document is not called.
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
  if (files.empty()) return;
  e->acceptProposedAction();
  doc_->DropFilesOnLibrary(files);
}

}  // namespace pelio
