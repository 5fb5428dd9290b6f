#pragma once
// The image page: name, visibility and size at the current time, fill mode, how the image
// follows a resized chat window, and the coordinate diagram.
#include <memory>

#include "env/Geometry.h"
#include "properties/PropertyDlg.h"

namespace Ui {
class CPropertySceneImage;
}

namespace pelio {

class CCoordinateView;
class CSceneImage;

class CPropertySceneImage : public CPropertyDlg {
  Q_OBJECT
 public:
  CPropertySceneImage(CPelioSceneDoc& doc, QWidget* parent);
  ~CPropertySceneImage() override;
  const Ui::CPropertySceneImage& Form() const { return *ui_; }
  CCoordinateView* Diagram() const;

  // The image being dragged on the canvas, at the rectangle it would take.
  void ShowTrackedRect(const Rect& rect);
  // The design area being dragged to width x height.
  void ShowDraggedSize(int width, int height);

 protected:
  void Load() override;
  void CommitEdit(QLineEdit* edit) override;

 private:
  CSceneImage* Target() const;

  std::unique_ptr<Ui::CPropertySceneImage> ui_;
};

}  // namespace pelio
