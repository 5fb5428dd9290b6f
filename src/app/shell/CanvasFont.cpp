#include "shell/CanvasFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace pelio {

namespace {

constexpr int kCanvasPixelSize = 11;

// The families with Chinese glyphs that Debian and the usual desktops ship, best first.
const char* const kKnownCjkFamilies[] = {
    "Noto Sans CJK SC",    "Noto Sans SC",      "Source Han Sans SC",
    "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Droid Sans Fallback",
    "AR PL UMing CN",      "Microsoft YaHei",   "SimSun",
};

QString DesktopSansFamily() {
  QFont probe = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  probe.setStyleHint(QFont::SansSerif);
  return QFontInfo(probe).family();
}

QString CjkFamily() {
  const QStringList installed = QFontDatabase::families();
  for (const char* name : kKnownCjkFamilies)
    if (installed.contains(QLatin1String(name), Qt::CaseInsensitive)) return QLatin1String(name);
  const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  return chinese.isEmpty() ? QString() : chinese.front();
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
