/*
 * Builds a small read-only dialog from one element: file facts come from the disk through
 * QFileInfo, picture dimensions from the element itself. The constructor reads everything once and
 * keeps no reference to the element, so the rows do not follow later changes. ShowFileProperties
 * runs the dialog until the user closes it.
 */
#include "shell/FilePropertiesDlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>

#include "env/Paths.h"
#include "env/StringUtil.h"
#include "imaging/ImageFormat.h"
#include "model/Element.h"
#include "model/ImageElement.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// Sounds are sorted out first, so FormatFromPath is asked only about other elements; formats
// without a case of their own get the Other text.
std::string_view TypeText(const CElement& element) {
  if (element.IsSound()) return str::FilePropsTypeSound;
  switch (FormatFromPath(element.GetFileName())) {
    case kFormatJpeg:
      return str::FilePropsTypeJpeg;
    case kFormatGif:
      return str::FilePropsTypeGif;
    case kFormatBmp:
      return str::FilePropsTypeBmp;
    default:
      return str::FilePropsTypeOther;
  }
}

QLabel* Value(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Lets the user mark and copy a value, such as the path.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

CFilePropertiesDlg::CFilePropertiesDlg(const CElement& element, QWidget* parent) : QDialog(parent) {
  const QString path = QString::fromStdString(element.GetFileName());
  const QFileInfo info(path);
  setWindowTitle(Q(FillIn(str::FilePropsTitle, FileNameOf(element.GetFileName()))));
  auto* form = new QFormLayout(this);
  form->addRow(Q(str::FilePropsPath), Value(info.absoluteFilePath(), this));
  form->addRow(Q(str::FilePropsType), Value(Q(TypeText(element)), this));
  // A missing file gets one notice in place of size and time; the dimensions row below is still
  // added for an image.
  if (!info.exists()) {
    form->addRow(QString(), Value(Q(str::FilePropsMissing), this));
  } else {
    const std::string bytes = QLocale::system().toString(info.size()).toStdString();
    form->addRow(Q(str::FilePropsSize), Value(Q(FillIn(str::FilePropsSizeValue, bytes)), this));
    form->addRow(Q(str::FilePropsModified),
                 Value(QLocale::system().toString(info.lastModified(), QLocale::LongFormat), this));
  }
  if (element.IsImage()) {
    // The cast is unchecked and relies on IsImage() being true only for CImageElement objects.
    const auto& image = static_cast<const CImageElement&>(element);
    form->addRow(Q(str::FilePropsDimensions),
                 Value(Q(FillIn(str::FilePropsDimensionsValue, std::to_string(image.GetWidth()),
                                std::to_string(image.GetHeight()))),
                       this));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  form->addRow(buttons);
}

void ShowFileProperties(QWidget* owner, const CElement& element) {
  CFilePropertiesDlg dialog(element, owner);
  dialog.exec();
}

}  // namespace pelio
