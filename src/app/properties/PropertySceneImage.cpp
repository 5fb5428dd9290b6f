/*
 * Edits one scene image. Load copies the image's state into the controls and decides which of them
 * are enabled; each user action goes the other way, through Commit, which reloads the page
 * afterwards, so the controls end up showing what the model accepted. While a preview holds the
 * image off, the editing controls are disabled. During a drag on the canvas only the coordinate
 * diagram is updated, and the edit boxes keep the model's values.
 */
#include "properties/PropertySceneImage.h"

#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "properties/CoordinateView.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"
#include "ui_PropertySceneImage.h"

namespace pelio {

CPropertySceneImage::CPropertySceneImage(CPelioSceneDoc& doc, QWidget* parent)
    : CPropertyDlg(doc, parent), ui_(std::make_unique<Ui::CPropertySceneImage>()) {
  ui_->setupUi(this);
  Ui::CPropertySceneImage& f = *ui_;
  SetTexts({{f.titleLabel, str::PropsImageTitle},
            {f.basicGroup, str::PropsBasic},
            {f.nameLabel, str::PropsGroupName},
            {f.hiddenCheck, str::PropsHidden},
            {f.sizeGroup, str::PropsSize},
            {f.widthLabel, str::PropsWidth},
            {f.heightLabel, str::PropsHeight},
            {f.originalSizeButton, str::PropsOriginalSize},
            {f.fillGroup, str::PropsFillMode},
            {f.tileRadio, str::PropsTile},
            {f.stretchRadio, str::PropsStretch},
            {f.windowGroup, str::PropsWindowStretch},
            {f.horiGroup, str::PropsHoriMode},
            {f.horiStretchRadio, str::PropsHoriStretch},
            {f.horiKeepRadio, str::PropsKeepPosition},
            {f.vertGroup, str::PropsVertMode},
            {f.vertStretchRadio, str::PropsVertStretch},
            {f.vertKeepRadio, str::PropsKeepPosition},
            {f.coordinateGroup, str::PropsCoordinates}});
  // The order of the entries is the stored value: the combo index goes straight to SetHoriAnchor
  // and comes back from GetHoriAnchor, so left is 0, right 1 and centre 2. Reordering the texts
  // would change the meaning of saved indices; the vertical combo works alike with top, bottom and
  // centre.
  for (auto key : {str::PropsAlignLeft, str::PropsAlignRight, str::PropsAlignCentre})
    f.horiAnchorCombo->addItem(Q(key));
  for (auto key : {str::PropsAlignTop, str::PropsAlignBottom, str::PropsAlignCentre})
    f.vertAnchorCombo->addItem(Q(key));

  // The buttons use clicked and the combos activated, signals that only user actions send. The
  // setChecked and setCurrentIndex calls in Load therefore start no commit.
  connect(f.hiddenCheck, &QCheckBox::clicked, this,
          [this](bool hidden) { Commit([&] { Target()->SetVisible(!hidden); }); });
  connect(f.originalSizeButton, &QPushButton::clicked, this, [this] {
    Commit([&] {
      // An image without an element has no original size to return to, so nothing is changed.
      if (const CImageElement* element = Target()->GetElement())
        CommitImageSize(*Target(), element->GetWidth(), element->GetHeight());
    });
  });
  connect(f.tileRadio, &QRadioButton::clicked, this, [this] { Commit([&] { Target()->SetAlign(0); }); });
  connect(f.stretchRadio, &QRadioButton::clicked, this, [this] { Commit([&] { Target()->SetAlign(1); }); });
  connect(f.horiStretchRadio, &QRadioButton::clicked, this,
          [this] { Commit([&] { Target()->SetHoriStretch(true); }); });
  connect(f.horiKeepRadio, &QRadioButton::clicked, this,
          [this] { Commit([&] { Target()->SetHoriStretch(false); }); });
  connect(f.vertStretchRadio, &QRadioButton::clicked, this,
          [this] { Commit([&] { Target()->SetVertStretch(true); }); });
  connect(f.vertKeepRadio, &QRadioButton::clicked, this,
          [this] { Commit([&] { Target()->SetVertStretch(false); }); });
  connect(f.horiAnchorCombo, &QComboBox::activated, this,
          [this](int mode) { Commit([&] { Target()->SetHoriAnchor(mode); }); });
  connect(f.vertAnchorCombo, &QComboBox::activated, this,
          [this](int mode) { Commit([&] { Target()->SetVertAnchor(mode); }); });
  InstallKeyHandling();
}

CPropertySceneImage::~CPropertySceneImage() = default;

// The cast is unchecked: the page must only be given scene images as targets, which CPropertyView
// ensures by testing the object's type first.
CSceneImage* CPropertySceneImage::Target() const {
  return static_cast<CSceneImage*>(GetTarget());
}

CCoordinateView* CPropertySceneImage::Diagram() const {
  return ui_->coordinateView;
}

void CPropertySceneImage::Load() {
  CSceneImage* image = Target();
  Ui::CPropertySceneImage& f = *ui_;
  const bool editable = !HeldOff();
  SetEditText(f.nameEdit, Q(image->GetName()));
  f.hiddenCheck->setChecked(!image->GetCurrentState().GetVisible());
  SetEditText(f.widthEdit, QString::number(image->GetWidth()));
  SetEditText(f.heightEdit, QString::number(image->GetHeight()));
  const CImageElement* element = image->GetElement();
  // Enabled only when pressing it would change something. An image of 100 x 80 whose element is
  // 200 x 80 differs in width, so the button is on; at 200 x 80 it goes off.
  f.originalSizeButton->setEnabled(
      editable && element &&
      (element->GetWidth() != image->GetWidth() || element->GetHeight() != image->GetHeight()));
  f.tileRadio->setChecked(image->GetAlign() == 0);
  // Any alignment other than 0 shows as stretch, so exactly one of the two radio buttons is set.
  f.stretchRadio->setChecked(image->GetAlign() != 0);
  f.horiStretchRadio->setChecked(image->IsHoriStretch());
  f.horiKeepRadio->setChecked(!image->IsHoriStretch());
  f.horiAnchorCombo->setCurrentIndex(image->GetHoriAnchor());
  f.vertStretchRadio->setChecked(image->IsVertStretch());
  f.vertKeepRadio->setChecked(!image->IsVertStretch());
  f.vertAnchorCombo->setCurrentIndex(image->GetVertAnchor());
  for (QWidget* w : std::initializer_list<QWidget*>{f.nameEdit, f.hiddenCheck, f.widthEdit, f.heightEdit,
                                                    f.tileRadio, f.stretchRadio, f.horiStretchRadio,
                                                    f.horiKeepRadio, f.vertStretchRadio, f.vertKeepRadio})
    w->setEnabled(editable);
  // The anchor says where an image of fixed size stays, so each combo is open only while its
  // direction is not stretched.
  f.horiAnchorCombo->setEnabled(editable && !image->IsHoriStretch());
  f.vertAnchorCombo->setEnabled(editable && !image->IsVertStretch());
  f.coordinateView->SetImage(image);
}

void CPropertySceneImage::CommitEdit(QLineEdit* edit) {
  CSceneImage* image = Target();
  Ui::CPropertySceneImage& f = *ui_;
  // Needed before Commit makes its own check, because the size branch reads the image's other
  // dimension outside the lambda.
  if (!image) return;
  if (edit == f.nameEdit) {
    const std::string text = edit->text().toStdString();
    Commit([&] { CommitObjectName(*image, text); });
    return;
  }
  if (edit != f.widthEdit && edit != f.heightEdit) return;
  const std::optional<int> value = ReadNumber(edit, NumberKind::Signed, kMaxPageSize);
  // ReadNumber has already told the user and kept the text; the model stays untouched.
  if (!value) return;
  // The box that was edited supplies one dimension and the model the other. For an image of 300 x
  // 200, typing 150 as the width commits 150 x 200.
  const int w = edit == f.widthEdit ? *value : image->GetWidth();
  const int h = edit == f.heightEdit ? *value : image->GetHeight();
  Commit([&] { CommitImageSize(*image, w, h); });
}

// Does nothing once the target has been dropped, as tracking can still be reported then.
void CPropertySceneImage::ShowTrackedRect(const Rect& rect) {
  if (Target()) ui_->coordinateView->Show(rect, 0, 0);
}

// The image keeps its rectangle from the model; only the design size passed along with it follows
// the drag.
void CPropertySceneImage::ShowDraggedSize(int width, int height) {
  if (CSceneImage* image = Target()) ui_->coordinateView->Show(image->GetRect(), width, height);
}

}  // namespace pelio
