#include <gtest/gtest.h>

#include <string>

#include "ScopedEnv.h"
#include "env/AppSettings.h"
#include "env/Language.h"
#include "res/Strings.h"
#include "support/ScopedLanguage.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::ScopedEnv;
using test::ScopedLanguage;
using test::TempDir;

constexpr Language zh = Language::Chinese;
constexpr Language en = Language::English;

TEST(Language, ChosenFromTheLocaleVariablesAndTheSetting) {
  struct Case {
    LocaleVariables vars;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char* setting;
    Language expected;
  };
  const Case cases[] = {
      {{}, "", en},  // nothing set: the C locale
      {{"", "", "", "zh_CN.UTF-8"}, "", zh},
      {{"", "", "", "zh_TW.Big5"}, "", zh},
      {{"", "", "", "zh"}, "", zh},
      {{"", "", "", "en_US.UTF-8"}, "", en},
      {{"", "", "", "de_DE.UTF-8"}, "", en},
      {{"", "", "", "C"}, "", en},
      {{"", "", "", "C.UTF-8"}, "", en},
      // The first variable that is set decides.
      {{"", "", "zh_CN.UTF-8", "en_US.UTF-8"}, "", zh},
      {{"", "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8"}, "", en},
      {{"", "C", "", "zh_CN.UTF-8"}, "", en},
      {{"zh_CN", "en_US.UTF-8", "", "en_US.UTF-8"}, "", zh},
      {{"en_US:en", "", "", "zh_CN.UTF-8"}, "", en},
      // LANGUAGE is a list of preferences: the first we carry counts.
      {{"fr_FR:zh_CN:en", "", "", "en_US.UTF-8"}, "", zh},
      {{"fr:de", "", "", "zh_CN.UTF-8"}, "", en},
      {{"ZH_cn", "", "", ""}, "", zh},
      // The setting overrides the locale; a value we do not carry leaves it to the locale.
      {{"", "", "", "en_US.UTF-8"}, "zh_CN", zh},
      {{"zh_CN", "zh_CN.UTF-8", "", "zh_CN.UTF-8"}, "en", en},
      {{"", "", "", "zh_CN.UTF-8"}, " en ", en},
      {{"", "", "", "zh_CN.UTF-8"}, "fr", zh},
      {{"", "", "", "en_US.UTF-8"}, "fr", en},
      {{"", "", "", "zh_CN.UTF-8"}, "", zh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("LANGUAGE=" + c.vars.language + " LC_ALL=" + c.vars.lcAll +
                 " LC_MESSAGES=" + c.vars.lcMessages + " LANG=" + c.vars.lang + " Language=" + c.setting);
    EXPECT_EQ(ChooseLanguage(c.vars, c.setting), c.expected);
  }
}

TEST(Language, SelectionReadsTheProcessEnvironment) {
  ScopedLanguage keep(zh);
  ScopedEnv a("LANGUAGE", std::nullopt), b("LC_ALL", std::nullopt), c("LC_MESSAGES", "zh_CN.UTF-8"),
      d("LANG", "en_US.UTF-8");
  EXPECT_EQ(SelectLanguage(""), zh);
  EXPECT_EQ(CurrentLanguage(), zh);
  EXPECT_EQ(std::string_view(str::ShellOk), "确定");
  EXPECT_EQ(SelectLanguage("en"), en);
  EXPECT_EQ(std::string_view(str::ShellOk), "OK");
  EXPECT_EQ(LanguageSettingText(en), "en");
  EXPECT_EQ(LanguageSettingText(zh), "zh_CN");
}

TEST(Language, TheSettingIsReadWithoutWritingTheFile) {
  TempDir dir;
  const std::string text = "[Main]\nState=1\nLanguage=en\n";
  ScopedEnv env("PELIO_SETTINGS", dir.Write("PelioScene.ini", text));
  EXPECT_EQ(CAppSettings::PeekLanguage(), "en");
  EXPECT_EQ(test::ReadFileBytes(dir.File("PelioScene.ini")), text);
  CAppSettings settings;
  settings.SetLanguage("zh_CN");
  EXPECT_EQ(settings.GetLanguage(), "zh_CN");
}

// Every text shown to a person has both forms, each as the tables give it.
TEST(Language, EveryTextSpeaksBothLanguages) {
  for (const str::Entry& e : str::kAll) {
    SCOPED_TRACE(std::string(e.key));
    if (!e.text.In(zh).empty()) {
      EXPECT_FALSE(e.text.In(en).empty());
    }
  }
  EXPECT_EQ(str::AppTitle.In(zh), "Pelio场景编辑器");
  EXPECT_EQ(str::AppTitle.In(en), "Pelio Scene Editor");
}

// The CLI's --skip-bad answers the reader's questions by their closing sentence, which
// every such question must carry in each language.
TEST(Language, ReaderQuestionsEndInTheSkipQuestion) {
  for (Language language : {zh, en}) {
    ScopedLanguage pin(language);
    const std::string_view question = str::CliSkipBadQuestion;
    for (std::string_view text :
         {std::string_view(str::ReadEmptyElementFile), std::string_view(str::ReadMissingElementFile),
          std::string_view(str::ReadBadElementFile)})
      EXPECT_NE(text.find(question), std::string_view::npos) << text;
  }
}

// Names that files carry stay the same whatever the program speaks.
TEST(Language, FileTextsNeverChange) {
  ScopedLanguage pin(en);
  EXPECT_EQ(str::BackgroundName, "背景");
  EXPECT_EQ(str::SceneDefaultName, "场景");
  EXPECT_EQ(str::ActionNameFormat, "动作%.2d");
}

}  // namespace
}  // namespace pelio
