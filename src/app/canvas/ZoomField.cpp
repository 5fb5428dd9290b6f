/*
 * Keeps an editable combo box and the view's zoom in step. Changes in the view arrive through
 * zoomChanged and Show, while typed or chosen text goes through Apply and Parse to SetZoom. The
 * view holds the value; the field only formats it.
 */
#include "canvas/ZoomField.h"

#include <QLineEdit>
#include <cmath>

#include "canvas/PelioSceneView.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

CZoomField::CZoomField(CPelioSceneView* view, QWidget* parent) : QComboBox(parent), view_(view) {
  setObjectName(QStringLiteral("ZoomField"));
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setToolTip(Q(str::CanvasZoomFieldTip));
  for (int percent : {25, 50, 75, 100, 150, 200, 300, 400, 600, 800}) addItem(Text(percent / 100.0));
  setMinimumContentsLength(5);
  Show(view_->Zoom());
  connect(view_, &CPelioSceneView::zoomChanged, this, &CZoomField::Show);
  connect(this, &QComboBox::textActivated, this, &CZoomField::Apply);
  connect(lineEdit(), &QLineEdit::editingFinished, this, &CZoomField::Apply);
}

QString CZoomField::Text(double zoom) {
  return QStringLiteral("%1%").arg(std::lround(zoom * 100));
}

std::optional<double> CZoomField::Parse(const QString& text) {
  QString digits = text.trimmed();
  if (digits.endsWith(QLatin1Char('%'))) digits.chop(1);
  bool ok = false;
  const double percent = digits.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(percent) || percent <= 0) return std::nullopt;
  return percent / 100.0;
}

void CZoomField::Show(double zoom) {
  const QString text = Text(zoom);
  if (currentText() != text) setCurrentText(text);
}

void CZoomField::Apply() {
  // A text that is no percentage puts the zoom in force back.
  if (auto zoom = Parse(currentText())) view_->SetZoom(*zoom);
  // Shown after accepted text too, so a plain "150" is rewritten as "150%".
  Show(view_->Zoom());
}

}  // namespace pelio
