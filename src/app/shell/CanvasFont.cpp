#include "shell/CanvasFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "shell/InterfaceLanguage.h"

namespace pelio {

namespace {

constexpr int kCanvasPixelSize = 11;

QString DesktopSansFamily() {
  QFont probe = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  probe.setStyleHint(QFont::SansSerif);
  return QFontInfo(probe).family();
}

// The interface's choice among the families with Chinese glyphs, best known first.
QString CjkFamily() {
  return CInterfaceLanguage::ChooseChineseFamily(QString(),
                                                 QFontDatabase::families(QFontDatabase::SimplifiedChinese));
}

QStringList CanvasFamilies() {
  QStringList families{DesktopSansFamily()};
  // Latin text keeps the desktop's face; the Chinese family fills in what it lacks.
  if (const QString cjk = CjkFamily(); !cjk.isEmpty() && cjk != families.front()) families << cjk;
  return families;
}

}  // namespace

QFont CanvasFont() {
  // The font database is searched once; only plain strings are kept, as fonts must not
  // outlive the application object.
  static const QStringList families = CanvasFamilies();
  QFont font(families.front());
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kCanvasPixelSize);
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace pelio
