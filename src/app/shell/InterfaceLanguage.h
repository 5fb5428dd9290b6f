#pragma once
// What the editor does for the language it speaks: Qt's own texts (file dialogs, the
// standard buttons, context menus of edit fields) from Qt's translation files, and an
// interface font that has Chinese glyphs, since project names are Chinese in either
// language.
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

#include "res/Text.h"

namespace pelio {

class CInterfaceLanguage {
 public:
  // Loads Qt's translations for language into the running application; false when none
  // is installed (English needs none).
  bool InstallQtTranslations(Language language);

  // The families to prefer for Chinese glyphs, best first.
  static const QStringList& PreferredChineseFamilies();
  // Of the families that have Chinese glyphs, the current one when it is among them,
  // else the first preferred one, else any; empty when there is none.
  static QString ChooseChineseFamily(const QString& current, const QStringList& withChinese);

  // Makes the application's font one with Chinese glyphs; where the system has none,
  // says so once on standard error and keeps the font. Returns the family in use.
  static QString UseChineseCapableFont();

 private:
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace pelio
