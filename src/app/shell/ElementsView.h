#pragma once
// The elements library of the open project as a scrolling grid of thumbnails with their
// names: selection by mouse and keys, its commands and context menus, files dropped from
// a file manager, and elements dragged out onto the canvas or the components tree.
#include <QAbstractScrollArea>
#include <functional>
#include <memory>
#include <unordered_set>

#include "document/DocView.h"
#include "shell/ElementsPainter.h"
#include "shell/ElementsGrid.h"

class QMenu;
class QMimeData;
class QTimer;

namespace pelio {

class CElement;
class CElementsLibrary;
class CPelioSceneDoc;

class CElementsView : public QAbstractScrollArea, public IDocView {
  Q_OBJECT
 public:
  explicit CElementsView(QWidget* parent = nullptr);
  ~CElementsView() override;

  // Registers with the document (and leaves the one before); none detaches.
  void Attach(CPelioSceneDoc* doc);
  CPelioSceneDoc* Document() const { return doc_; }

  // The grid for the current width and element count.
  CElementsGrid Grid() const;
  // The element drawn at place (live elements in library order), or none.
  CElement* ElementAtPlace(int place) const;
  int PlaceOf(const CElement* element) const;
  // Selects the element under the viewport point, or none (hint 150 for an element).
  void SelectAt(QPoint viewportPoint);
  // Keyboard moves: the next or previous element, wrapping; scrolled into view.
  void MoveSelection(bool next);
  void ScrollIntoView(const CElement* element);

  // The popup for the library's selected element, grayed and trimmed as the state asks;
  // none without a project. Its actions carry the command id as data.
  std::unique_ptr<QMenu> BuildContextMenu();
  void RunCommand(int id);

  // Draws the part area (logical coordinates of the whole grid) of the view.
  void Paint(QPainter& painter, const QRect& area);
  const CElementThumbnails& Thumbnails() const { return painter_.Thumbnails(); }
  // Rechecks which element files are still on disk; true when that changed anything.
  bool RefreshMissingFiles();
  bool IsMarkedMissing(const CElement* element) const;
  // The tooltip of the element: path, kind, picture size or sound length, file size.
  QString ToolTipOf(const CElement& element) const;

  // How a drag leaves the view: by default Qt's drag and drop; tests hand the data on.
  using DragRunner = std::function<void(std::unique_ptr<QMimeData>)>;
  void SetDragRunner(DragRunner runner) { dragRunner_ = std::move(runner); }
  // How a folder is shown to the user: by default the desktop's file manager.
  using FolderOpener = std::function<void(const QString& folder)>;
  void SetFolderOpener(FolderOpener opener) { folderOpener_ = std::move(opener); }
  // How a file's properties are shown: by default the modal properties dialog.
  using PropertiesShower = std::function<void(const CElement& element)>;
  void SetPropertiesShower(PropertiesShower shower) { propertiesShower_ = std::move(shower); }
  bool IsDragArmed() const { return armed_; }
  bool IsDragging() const { return dragging_; }

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  bool viewportEvent(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  bool IsOpen() const;
  CElementsLibrary* Library() const;
  CElement* Selected() const;
  QPoint Offset() const;
  void UpdateScrollSize();
  void StartDrag();
  void OpenFolderOfSelected();
  void ShowPropertiesOfSelected();
  bool PreviewRunning() const;

  CPelioSceneDoc* doc_ = nullptr;
  bool armed_ = false;
  bool dragging_ = false;
  QPoint pressPos_;
  CElementsPainter painter_;
  // Elements whose files were gone at the last check; drawn with the missing mark.
  std::unordered_set<const CElement*> missing_;
  QTimer* fileCheck_ = nullptr;
  DragRunner dragRunner_;
  FolderOpener folderOpener_;
  PropertiesShower propertiesShower_;
};

}  // namespace pelio
