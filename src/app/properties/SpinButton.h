#pragma once
// An up-down pair of arrow buttons beside an edit box, stepping its value by one.
#include <QWidget>

class QToolButton;

namespace pelio {

class CSpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit CSpinButton(QWidget* parent = nullptr);
  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }

 signals:
  // +1 for up, -1 for down.
  void Stepped(int delta);

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace pelio
