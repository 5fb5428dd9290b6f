/*
 * Settles on one of two languages, English or Chinese, from a setting text and the locale
 * variables. SelectLanguage reads the environment, lets ChooseLanguage try the setting before the
 * locale, and makes the result current; the choosing functions work only on their arguments. Both
 * sources go through LanguageOfLocaleName, whose empty result means "not carried" and passes the
 * decision on.
 */
#include "env/Language.h"

#include "env/StringUtil.h"
#include "env/SystemEnv.h"

namespace pelio {

LocaleVariables ReadLocaleVariables() {
  return {GetEnvText("LANGUAGE"), GetEnvText("LC_ALL"), GetEnvText("LC_MESSAGES"), GetEnvText("LANG")};
}

std::optional<Language> LanguageOfLocaleName(std::string_view name) {
  // language[_territory][.codeset][@modifier]: only the language part matters.
  const std::string language = ToLowerAscii(name.substr(0, name.find_first_of("_-.@")));
  // "zh_TW.UTF-8" is cut to "zh" and "C.UTF-8" to "c", so region and codeset never change the
  // answer.
  if (language == "zh") return Language::Chinese;
  if (language == "en" || language == "c" || language == "posix") return Language::English;
  return std::nullopt;
}

Language LanguageFromLocale(const LocaleVariables& vars) {
  if (!vars.language.empty()) {
    std::string_view list = vars.language;
    while (!list.empty()) {
      const size_t colon = list.find(':');
      // With "de:zh_CN:en", "de" yields nothing and "zh_CN" decides; empty entries are skipped
      // likewise.
      if (auto language = LanguageOfLocaleName(list.substr(0, colon))) return *language;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return Language::English;
  }
  // Unlike LANGUAGE's list, the first non-empty variable ends the search: LC_ALL=de_DE gives
  // English even when LANG is zh_CN.
  for (const std::string* name : {&vars.lcAll, &vars.lcMessages, &vars.lang})
    if (!name->empty()) return LanguageOfLocaleName(*name).value_or(Language::English);
  return Language::English;
}

std::optional<Language> LanguageFromSetting(std::string_view value) {
  const std::string trimmed = TrimBlanks(value);
  if (trimmed.empty()) return std::nullopt;
  return LanguageOfLocaleName(trimmed);
}

Language ChooseLanguage(const LocaleVariables& vars, std::string_view setting) {
  if (auto language = LanguageFromSetting(setting)) return *language;
  return LanguageFromLocale(vars);
}

std::string_view LanguageSettingText(Language language) {
  return language == Language::English ? "en" : "zh_CN";
}

Language SelectLanguage(std::string_view setting) {
  const Language language = ChooseLanguage(ReadLocaleVariables(), setting);
  SetCurrentLanguage(language);
  return language;
}

}  // namespace pelio
