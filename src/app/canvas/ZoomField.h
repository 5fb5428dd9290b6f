#pragma once
// The zoom field of the status bar: shows the canvas's zoom and takes a typed or chosen
// percentage.
#include <QComboBox>
#include <optional>

namespace pelio {

class CPelioSceneView;

class CZoomField : public QComboBox {
  Q_OBJECT
 public:
  CZoomField(CPelioSceneView* view, QWidget* parent = nullptr);

  static QString Text(double zoom);
  // The zoom a typed text asks for ("150", "150%", "150 %"); none for anything else.
  static std::optional<double> Parse(const QString& text);

 private:
  void Show(double zoom);
  void Apply();

  CPelioSceneView* view_;
};

}  // namespace pelio
