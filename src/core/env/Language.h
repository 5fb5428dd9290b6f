#pragma once
// Which language the program speaks: the setting Language of section Main when it names
// one we carry, else the desktop's locale. A Chinese locale gives Chinese, any other
// English.
#include <optional>
#include <string>
#include <string_view>

#include "res/Text.h"

namespace pelio {

// The locale variables in the order they are consulted; unset ones are empty.
struct LocaleVariables {
  std::string language;    // LANGUAGE: a colon-separated list of preferences
  std::string lcAll;       // LC_ALL
  std::string lcMessages;  // LC_MESSAGES
  std::string lang;        // LANG
};

LocaleVariables ReadLocaleVariables();

// The language a locale name ("zh_CN.UTF-8", "en_GB", "C") stands for; none for the
// languages we do not carry.
std::optional<Language> LanguageOfLocaleName(std::string_view name);

// The first variable that is set decides. Of LANGUAGE's list, the first entry in a language
// we carry counts; a list without one gives English, as any other locale does.
Language LanguageFromLocale(const LocaleVariables& vars);

// The setting's value ("zh_CN", "en"; any region and letter case); none when it is empty
// or names a language we do not carry, so the locale decides.
std::optional<Language> LanguageFromSetting(std::string_view value);

Language ChooseLanguage(const LocaleVariables& vars, std::string_view setting);

// What the setting stores for a language: "zh_CN" or "en".
std::string_view LanguageSettingText(Language language);

// Chooses from this process's locale variables and the setting and makes the choice
// current (res/Text.h).
Language SelectLanguage(std::string_view setting);

}  // namespace pelio
