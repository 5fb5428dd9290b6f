#pragma once
// The left pane of the timeline: one row per image of the current container, level with
// the keyframe grid's rows (it follows the grid's vertical scroll). Clicks and the arrow
// keys select an image, Delete removes it, and its menu is the canvas's image menu.
#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>
#include <memory>

#include "document/DocView.h"
#include "timeline/FrameView.h"

class QMenu;

namespace pelio {

class CPelioSceneDoc;
class CSceneContainer;
class CSceneImage;

class CLayerView : public QAbstractScrollArea, public IDocView {
  Q_OBJECT
 public:
  explicit CLayerView(QWidget* parent = nullptr);
  ~CLayerView() override;

  // Registers with the document (and leaves the one before); none detaches.
  void Attach(CPelioSceneDoc* doc);
  void SetGrid(CFrameView* grid) { grid_ = grid; }
  // The image commands that work as on the canvas (stacking, adding, the file's folder
  // and properties) are handed on here.
  void SetCanvasCommands(std::function<void(int)> sink) { canvasCommands_ = std::move(sink); }
  // The height of the footer band, level with the grid's scroll-bar strip.
  void SetFooterHeight(int height);
  void Repaint();

  // The canvas's image menu with the entries the list offers enabled; none without an open
  // document and a current container. Its actions carry the command id as data.
  std::unique_ptr<QMenu> BuildContextMenu();
  void RunCommand(int id);

  // The image of the row under the client point's y, or none.
  CSceneImage* ImageAt(int y) const;
  int FirstRow() const;

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  CSceneContainer* Container() const;
  void AcceptDrops(bool accept);
  void SelectNeighbour(int step);
  void DeleteCurrentImage();

  CPelioSceneDoc* doc_ = nullptr;
  QPointer<CFrameView> grid_;
  std::function<void(int)> canvasCommands_;
  int footerHeight_ = 0;
};

}  // namespace pelio
