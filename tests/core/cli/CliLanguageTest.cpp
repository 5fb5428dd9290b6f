// The command-line tool speaks the language of the locale or of the setting Language: one
// failure of each command, in both languages.
#include <gtest/gtest.h>

#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::RunCli;
using test::TempDir;

TEST(CliLanguage, EveryCommandFailsInEitherLanguage) {
  // The texts are searched for anywhere in the output and need not be the whole message.
  struct Case {
    std::string args;
    int status;
    std::string chinese, english;
  };
  TempDir dir;
  // Neither this file nor the folder below is ever created; most of the cases fail for that
  // reason.
  const std::string missing = test::Quote(dir.File("missing.psn"));
  const std::string noFolder = test::Quote(dir.File("no-folder"));
  // Each text stops where the path begins, or starts at the quotation mark that closes it, as for
  // play and render, so the temporary path stays out of the table. The last two rows cover an
  // unknown command and no command at all.
  const Case cases[] = {
      {"new", 2, "用法：pelioscene-cli new", "usage: pelioscene-cli new"},
      {"info " + missing, 1, "error: 无法打开文件“", "error: Cannot open the file \""},
      {"resave " + missing + " " + test::Quote(dir.File("out.psn")), 1, "error: 无法打开文件“",
       "error: Cannot open the file \""},
      {"generate " + missing + " --root " + noFolder, 1, "error: 无法打开文件“",
       "error: Cannot open the file \""},
      {"pack " + missing + " " + test::Quote(dir.File("out.cip")), 1, "error: 无法打开文件“",
       "error: Cannot open the file \""},
      {"cab " + test::Quote(dir.File("out.cab")) + " " + noFolder, 1, "error: 无法读取文件夹的内容：",
       "error: Cannot read the contents of the folder: "},
      {"play " + noFolder + " --action 0", 1, "\"不是场景文件夹！", "\" is not a scene folder!"},
      {"check " + missing, 1, "error: 无法打开文件“", "error: Cannot open the file \""},
      {"render " + noFolder + " --action 0 --out " + test::Quote(dir.File("out.gif")), 1,
       "\"不是场景文件夹！", "\" is not a scene folder!"},
      {"frobnicate", 2, "pelioscene-cli：未知的命令“frobnicate”",
       "pelioscene-cli: unknown command 'frobnicate'"},
      {"", 2, "用法：\n  pelioscene-cli new", "Usage:\n  pelioscene-cli new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto zh = RunCli(c.args, Language::Chinese);
    // The language changes the words only; both runs must give the same status.
    EXPECT_EQ(zh.status, c.status);
    EXPECT_NE(zh.output.find(c.chinese), std::string::npos) << zh.output;
    const auto en = RunCli(c.args, Language::English);
    EXPECT_EQ(en.status, c.status);
    EXPECT_NE(en.output.find(c.english), std::string::npos) << en.output;
  }
}

TEST(CliLanguage, TheSettingOverridesTheLocale) {
  TempDir dir;
  // The setting asks for English while the run below has a Chinese locale, so an English message
  // can only be due to the setting.
  const std::string settings = dir.Write("PelioScene.ini", "[Main]\nLanguage=en\n");
  const std::string missing = test::Quote(dir.File("missing.psn"));
  // Sets the variables by hand instead of going through RunCli, which pins a language of its own.
  // PELIO_SETTINGS points the tool at the file written above, so the user's own settings play no
  // part.
  auto r = test::RunCommand("LANGUAGE=zh_CN LANG=zh_CN.UTF-8 PELIO_SETTINGS=" + test::Quote(settings) + " " +
                            test::Quote(PELIO_CLI_PATH) + " info " + missing);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("error: Cannot open the file"), std::string::npos) << r.output;
  // The tool only reads the settings.
  EXPECT_EQ(test::ReadFileBytes(settings), "[Main]\nLanguage=en\n");
}

}  // namespace
}  // namespace pelio
