#pragma once
// The keyframe grid of the timeline, with its ruler and buttons.
#include <QFrame>

namespace pelio {

class CFrameWin : public QFrame {
  Q_OBJECT
 public:
  explicit CFrameWin(QWidget* parent = nullptr);
};

}  // namespace pelio
