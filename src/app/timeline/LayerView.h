#pragma once
// The layer list of the timeline: one row per image of the current action.
#include <QFrame>

namespace pelio {

class CLayerView : public QFrame {
  Q_OBJECT
 public:
  explicit CLayerView(QWidget* parent = nullptr);
};

}  // namespace pelio
