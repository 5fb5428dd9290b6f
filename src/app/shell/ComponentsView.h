#pragma once
// The components tree of the open project (scene, background, actions and their images).
#include <QFrame>

namespace pelio {

class CComponentsView : public QFrame {
  Q_OBJECT
 public:
  explicit CComponentsView(QWidget* parent = nullptr);
};

}  // namespace pelio
