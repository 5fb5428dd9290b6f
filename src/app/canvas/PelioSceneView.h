#pragma once
// The design canvas: the design area with the images of the current container.
#include <QFrame>

namespace pelio {

class CPelioSceneView : public QFrame {
  Q_OBJECT
 public:
  explicit CPelioSceneView(QWidget* parent = nullptr);
};

}  // namespace pelio
