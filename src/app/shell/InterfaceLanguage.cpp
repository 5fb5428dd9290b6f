/*
 * Prepares the running application for the chosen interface language: one method swaps Qt's own
 * translation catalogue, another looks for an application font that can show Chinese. The font
 * choice itself is a plain function of family names, kept apart from the font database. Both steps
 * act on the application object, so it has to exist first.
 */
#include "shell/InterfaceLanguage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <cstdio>
#include <string_view>

#include "res/Strings.h"

namespace pelio {

bool CInterfaceLanguage::InstallQtTranslations(Language language) {
  if (translator_) {
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
  }
  if (language == Language::English) return false;
  // Held locally until the load succeeds, so a failed load leaves translator_ empty.
  auto translator = std::make_unique<QTranslator>();
  // qt_zh_CN gathers the catalogues of Qt's modules (qtbase holds the widgets' texts).
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  // installTranslator takes no ownership, so the member has to keep the object alive while it is
  // installed.
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  return true;
}

const QStringList& CInterfaceLanguage::PreferredChineseFamilies() {
  static const QStringList families = {
      QStringLiteral("Noto Sans CJK SC"),
      QStringLiteral("Noto Sans SC"),
      QStringLiteral("Source Han Sans SC"),
      QStringLiteral("WenQuanYi Micro Hei"),
      QStringLiteral("WenQuanYi Zen Hei"),
      QStringLiteral("Microsoft YaHei"),
      QStringLiteral("Microsoft YaHei UI"),
      QStringLiteral("SimHei"),
      QStringLiteral("SimSun"),
      QStringLiteral("PingFang SC"),
  };
  return families;
}

// With DejaVu Sans as current and only SimSun and Noto Sans SC in withChinese, the result is Noto
// Sans SC, as it stands earlier in the preference list.
QString CInterfaceLanguage::ChooseChineseFamily(const QString& current, const QStringList& withChinese) {
  if (withChinese.isEmpty()) return {};
  if (withChinese.contains(current, Qt::CaseInsensitive)) return current;
  for (const QString& family : PreferredChineseFamilies())
    if (withChinese.contains(family, Qt::CaseInsensitive)) return family;
  return withChinese.front();
}

QString CInterfaceLanguage::UseChineseCapableFont() {
  QFont font = QApplication::font();
  const QString family =
      ChooseChineseFamily(font.family(), QFontDatabase::families(QFontDatabase::SimplifiedChinese));
  if (family.isEmpty()) {
    static bool told = false;
    if (!told) {
      told = true;
      const std::string_view text = str::ShellNoChineseFont;
      std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    return font.family();
  }
  // A case-insensitive match returns current itself, so a difference here means another family was
  // chosen.
  if (family != font.family()) {
    // The chosen family first, the system's own behind it for whatever it lacks.
    font.setFamilies({family, font.family()});
    QApplication::setFont(font);
  }
  return family;
}

}  // namespace pelio
