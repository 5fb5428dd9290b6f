#pragma once
// The components tree of the open project: the scene at the root, the background and the
// actions below it, and each one's images below their owner. A view of the document:
// clicks select objects, the tree follows the selection and the model's structure
// through the document's hints.
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "document/DocView.h"

class QMenu;
class QMimeData;

namespace pelio {

class CPelioSceneDoc;
class CSceneContainer;
class CSceneImage;
class CAction;
class CElement;

class CComponentsView : public QTreeWidget, public IDocView {
  Q_OBJECT
 public:
  explicit CComponentsView(QWidget* parent = nullptr);
  ~CComponentsView() override;

  // Registers with the document (and leaves the one before); none detaches.
  void Attach(CPelioSceneDoc* doc);
  CPelioSceneDoc* Document() const { return doc_; }

  static CSceneObject* ObjectOf(const QTreeWidgetItem* item);
  // The item of the object: the root for none; none when the tree is empty or the object
  // has no item.
  QTreeWidgetItem* FindItem(const CSceneObject* object) const;
  void Rebuild();
  // Makes the item's object the document's selection; ctrl extends or shrinks the
  // selection list of an image's container.
  void SelectItem(QTreeWidgetItem* item, bool ctrl = false);

  // Drawn highlighted: in the current container's selection list, or the tree's
  // selected item.
  bool IsHighlighted(const QTreeWidgetItem* item) const;
  CSceneContainer* RememberedContainer() const { return remembered_; }

  // The popup for the item with its items grayed or removed as the state asks; none
  // without an item. Its actions carry the command id as data.
  std::unique_ptr<QMenu> BuildContextMenu(QTreeWidgetItem* item);
  // A command of the context menu.
  void RunCommand(int id);
  // Files dropped from the shell on the item: its container takes them.
  void DropFiles(QTreeWidgetItem* item, const std::vector<std::string>& files);

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

 private:
  QTreeWidgetItem* NewItem(CSceneObject* object) const;
  void AddImageItems(QTreeWidgetItem* parent, const CSceneContainer& container);
  void AppendActionItem(CAction* action);
  void InsertImageItem(CSceneImage* image);
  void SelectDocumentSelection();
  void SetSelectedItem(QTreeWidgetItem* item);
  void JiggleCursor();
  void AddElementAt(QTreeWidgetItem* item, CElement* element);
  bool AcceptsDrag(const QMimeData* data, QPoint at) const;
  bool PreviewRunning() const;

  CPelioSceneDoc* doc_ = nullptr;
  bool rebuilding_ = false;
  CSceneContainer* remembered_ = nullptr;
};

}  // namespace pelio
