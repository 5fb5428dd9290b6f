// What every command of pelioscene-cli shares: its help, its usage line, what counts as an
// option, --quiet, and failures that name the option which would avoid them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "env/TextEncoding.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::RunCli;
using test::TempDir;

// The tests of help and of usage lines walk this list, so a new command is covered by them once it
// is added here.
const char* const kCommands[] = {"new",  "info", "check", "resave", "generate",
                                 "pack", "cab",  "play",  "render"};

// RunCli joins both streams after the whole command line; the exit keeps them apart.
test::CommandResult StdoutOf(const std::string& args, Language language = Language::Chinese) {
  // The status of the tool is handed on by $?, so run.status means the same as after a plain
  // RunCli.
  return RunCli(args + " 2>/dev/null; exit $?", language);
}

std::string StderrOf(const std::string& args, Language language = Language::Chinese) {
  // The order of the redirections matters: standard error first takes over the place where
  // standard output goes, and only then is standard output thrown away. The other way round both
  // would be lost.
  return RunCli(args + " 2>&1 >/dev/null; exit $?", language).output;
}

// The options that a usage line names: "--json" out of "[--json]", "--root" out of "[--root DIR]".
std::set<std::string> OptionsOf(const std::string& usage) {
  std::set<std::string> options;
  // Matches lower-case letters and hyphens only, so an option with a digit or a capital would be
  // cut short. The single-dash -h is not collected.
  const std::regex option("--[a-z-]+");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

// A new template project at dir/name, made by the tool itself.
std::string NewProject(const TempDir& dir, const std::string& name = "p.psn") {
  const std::string path = dir.File(name);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
  // function that returns a string. After a failure the caller goes on with a path that may not
  // exist.
  EXPECT_EQ(RunCli("new " + Quote(path)).status, 0);
  return path;
}

TEST(CliCommandLine, EveryCommandExplainsItselfOnStandardOutput) {
  for (Language language : {Language::Chinese, Language::English}) {
    // The Chinese prefix ends in a full-width colon with no space after it.
    const std::string prefix = language == Language::English ? "usage: " : "用法：";
    for (const char* command : kCommands) {
      // --help and -h wherever they stand, with or without other words.
      for (const std::string& form :
           {std::string(" --help"), std::string(" -h"), std::string(" a.psn --help")}) {
        // In the third form a.psn does not exist, so help has to win before the project is opened.
        const std::string args = command + form;
        SCOPED_TRACE(args);
        auto run = StdoutOf(args, language);
        EXPECT_EQ(run.status, 0);
        const std::string& help = run.output;
        // Searching backwards from position 0 can match only at the start, so this means "begins
        // with". The space after the command makes it match as a whole word. ASSERT, because the
        // steps below take the first line to be the usage line.
        ASSERT_EQ(help.rfind(prefix + "pelioscene-cli " + command + " ", 0), 0u) << help;
        EXPECT_EQ(StderrOf(args, language), "");
        // Every option of the usage line, --quiet and --help have a line of their own
        // that says what they mean.
        std::set<std::string> options = OptionsOf(help.substr(0, help.find('\n')));
        // These two are required even where the usage line leaves them out; the set absorbs them
        // where it does not.
        options.insert({"--quiet", "--help"});
        for (const std::string& option : options) {
          // The newline in the search text keeps the usage line itself from counting, and at + 1
          // below skips it, so that line starts with the two spaces.
          const auto at = help.find("\n  " + option);
          ASSERT_NE(at, std::string::npos) << option << " in\n" << help;
          const std::string line = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
          // Two of the 8 are the indent, so at least 7 bytes must follow the option. For "--json",
          // 6 long, the line needs 15 or more. Sizes are in bytes, and a Chinese character takes
          // three of them in UTF-8.
          EXPECT_GT(line.size(), option.size() + 8) << line;
        }
      }
    }
  }
}

// No command can run without arguments, so the bare name is bad usage for each. The usage line
// must be the very first output, with no "error: " before it.
TEST(CliCommandLine, BadUsageShowsTheCommandsUsageInOneForm) {
  for (const char* command : kCommands) {
    SCOPED_TRACE(command);
    auto zh = RunCli(command, Language::Chinese);
    EXPECT_EQ(zh.status, 2);
    EXPECT_EQ(zh.output.rfind(std::string("用法：pelioscene-cli ") + command + " ", 0), 0u) << zh.output;
    auto en = RunCli(command, Language::English);
    EXPECT_EQ(en.status, 2);
    EXPECT_EQ(en.output.rfind(std::string("usage: pelioscene-cli ") + command + " ", 0), 0u) << en.output;
  }
}

// The dashed word stands where a command would expect a file or folder, first or last. It must be
// refused as an unknown option, with status 2 and the usage, before anything is written.
TEST(CliCommandLine, WordsWithADashAreOptionsNeverFiles) {
  TempDir dir;
  const std::string project = Quote(NewProject(dir));
  const std::string cases[] = {
      "new -x",
      "info -x",
      "info " + project + " -j",
      "check -x",
      "resave -x " + Quote(dir.File("out.psn")),
      "resave " + project + " -x",
      "generate -x --root " + Quote(dir.File("root")),
      "pack " + project + " -x.cip",
      "cab -x.cab " + Quote(dir.path().string()),
      "play -x --action 0",
      "render -x --action 0 --out " + Quote(dir.File("out.gif")),
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    // Names such as -x are relative, so the tool runs inside the temporary folder; a file made
    // from one by mistake would land where the loop at the end looks. PELIO_CLI_PATH must be
    // absolute to survive the cd.
    auto run = test::RunCommand("cd " + Quote(dir.path().string()) + " && " +
                                test::PinLanguage(Language::English) + Quote(PELIO_CLI_PATH) + " " + args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("usage: pelioscene-cli "), std::string::npos) << run.output;
  }
  for (const char* name : {"-x", "-x.cip", "-x.cab", "root"})
    EXPECT_FALSE(fs::exists(dir.File(name))) << name;
}

TEST(CliCommandLine, NewNeverOverwritesWithoutForceNorMakesFolders) {
  TempDir dir;
  // The content is no project, so finding it unchanged proves that the refused run did not write.
  const std::string path = dir.Write("old.psn", "kept");
  auto refused = RunCli("new " + Quote(path), Language::English);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("error: \"" + path + "\""), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("--force"), std::string::npos) << refused.output;
  EXPECT_EQ(test::ReadFileBytes(path), "kept");

  EXPECT_EQ(RunCli("new " + Quote(path) + " --force").status, 0);
  // With --force the old content gives way to a real project.
  EXPECT_NE(test::ReadFileBytes(path).find("<Scene "), std::string::npos);

  const std::string nested = dir.File("no/such/new.psn");
  auto noFolder = RunCli("new " + Quote(nested), Language::English);
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_NE(noFolder.output.find(dir.File("no/such")), std::string::npos) << noFolder.output;
  // Checks the topmost missing folder, so not even a part of the path may have been made.
  EXPECT_FALSE(fs::exists(dir.File("no")));
}

// The last extension decides, in upper or lower case: out.cip.txt is refused although it contains
// .cip, while out.CAB and out.Cip are accepted.
TEST(CliCommandLine, PackTakesOnlyPackagesAndCabinets) {
  TempDir dir;
  const std::string project = Quote(NewProject(dir));
  struct Case {
    std::string file;
    int status;
  };
  const Case cases[] = {{"out.zip", 2}, {"out", 2}, {"out.cip.txt", 2}, {"out.CAB", 0}, {"out.Cip", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto run = RunCli("pack " + project + " " + Quote(dir.File(c.file)), Language::English);
    EXPECT_EQ(run.status, c.status) << run.output;
    // A refused name must leave no file, an accepted one must leave the package.
    EXPECT_EQ(fs::exists(dir.File(c.file)), c.status == 0);
    if (c.status == 2) {
      EXPECT_NE(run.output.find(".cip or .cab"), std::string::npos) << run.output;
    }
  }
}

TEST(CliCommandLine, WritingFailuresNameThePathAndTheSystemsReason) {
  TempDir dir;
  const std::string project = Quote(NewProject(dir));
  // Asked of the standard library and not written out, so the test follows the system's own
  // wording.
  const std::string reason = std::make_error_code(std::errc::no_such_file_or_directory).message();
  const std::string target = dir.File("no-such/out.cip");
  auto pack = RunCli("pack " + project + " " + Quote(target), Language::English);
  EXPECT_EQ(pack.status, 1);
  EXPECT_NE(pack.output.find(target), std::string::npos) << pack.output;
  EXPECT_NE(pack.output.find("(" + reason + ")"), std::string::npos) << pack.output;
  EXPECT_FALSE(fs::exists(dir.File("no-such")));

  const std::string cabinet = dir.File("no-such/out.cab");
  // The folder to pack holds the project made above, so there is something to pack and the failure
  // comes from the cabinet's path. Here the message need only name the missing folder, while pack
  // names the whole file.
  auto cab = RunCli("cab " + Quote(cabinet) + " " + Quote(dir.path().string()), Language::English);
  EXPECT_EQ(cab.status, 1);
  EXPECT_NE(cab.output.find(dir.File("no-such")), std::string::npos) << cab.output;
  EXPECT_NE(cab.output.find("(" + reason + ")"), std::string::npos) << cab.output;
}

TEST(CliCommandLine, GeneratePrintsTheSceneFolderAndQuietSilencesInformation) {
  TempDir dir;
  const std::string project = Quote(NewProject(dir));
  const std::string root = dir.File("root");
  // The folder that generate makes below the root for a project fresh from the new command.
  const std::string folder = root + "/" + "新场景";
  const std::string generate = "generate " + project + " --root " + Quote(root);

  auto first = StdoutOf(generate);
  EXPECT_EQ(first.status, 0);
  // The path is the whole of standard output, so a script can capture it as it is.
  EXPECT_EQ(first.output, folder + "\n");
  EXPECT_TRUE(fs::exists(folder + "/Config.pvs"));
  // The folder exists from here on, hence --existing replace. Some information must appear without
  // --quiet, or its absence below would prove nothing.
  EXPECT_NE(RunCli(generate + " --existing replace").output.find("info: "), std::string::npos);
  // No information, wherever --quiet stands; the folder still on standard output.
  for (const std::string& args :
       {"--quiet " + generate + " --existing replace", generate + " --quiet --existing replace"}) {
    SCOPED_TRACE(args);
    auto quiet = RunCli(args);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.output.find("info: "), std::string::npos) << quiet.output;
    EXPECT_EQ(StdoutOf(args).output, folder + "\n");
  }

  // Errors still print.
  auto failed = RunCli(generate + " --quiet", Language::English);
  // Fails because the scene folder is still there and --existing is not given.
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.output.find("error: "), std::string::npos) << failed.output;
  auto missing = RunCli("info " + Quote(dir.File("missing.psn")) + " --quiet", Language::English);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output.rfind("error: ", 0), 0u) << missing.output;
}

TEST(CliCommandLine, FailuresNameTheOptionThatAvoidsThem) {
  TempDir dir;
  // A sound project except for its one element, whose file does not exist.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"s\">\r\n"
      "<Designer Width=\"320\" Height=\"240\"/>\r\n<ElementsLibrary>\r\n<Element0 FileName=\"" +
      dir.File("gone.gif") + "\"/>\r\n</ElementsLibrary>\r\n<Background/>\r\n<ActionList/>\r\n</Scene>\r\n";
  const std::string project = Quote(dir.Write("missing-media.psn", text));
  const std::string root = Quote(dir.File("root"));
  struct Case {
    std::string args;
    std::string option;
    std::string fixed;  // the options that make it succeed
  };
  // The Chinese round of generate leaves a scene folder behind, so the English round needs
  // --existing replace as well as --skip-bad to succeed.
  const Case cases[] = {
      {"info " + project, "--skip-bad", "--skip-bad"},
      {"generate " + project + " --root " + root, "--skip-bad", "--skip-bad --existing replace"},
      {"pack " + project + " " + Quote(dir.File("out.cip")), "--skip-bad", "--skip-bad"},
  };
  for (Language language : {Language::Chinese, Language::English})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args);
      auto run = RunCli(c.args, language);
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.output.find("error: "), std::string::npos) << run.output;
      EXPECT_NE(run.output.find(c.option), std::string::npos) << run.output;
      // Adding the option right after the failure shows that the advice really works, not only
      // that it is printed.
      EXPECT_EQ(RunCli(c.args + " " + c.fixed, language).status, 0);
    }

  // A scene folder that exists already names --existing; no client names --root and
  // the variable that finds the client.
  auto existing = RunCli("generate " + project + " --root " + root + " --skip-bad");
  EXPECT_EQ(existing.status, 1);
  EXPECT_NE(existing.output.find("error: "), std::string::npos) << existing.output;
  EXPECT_NE(existing.output.find("--existing"), std::string::npos) << existing.output;
  // An empty PELIO_CLIENT_DIR and a Wine prefix that does not exist hide a client installed on the
  // machine, which would otherwise let this run succeed.
  auto noClient = test::RunCommand("PELIO_CLIENT_DIR= WINEPREFIX=" + Quote(dir.File("no-wine")) + " " +
                                   test::PinLanguage(Language::English) + Quote(PELIO_CLI_PATH) +
                                   " generate " + project + " --skip-bad");
  EXPECT_EQ(noClient.status, 1);
  EXPECT_NE(noClient.output.find("--root"), std::string::npos) << noClient.output;
  EXPECT_NE(noClient.output.find("PELIO_CLIENT_DIR"), std::string::npos) << noClient.output;
}

}  // namespace
}  // namespace pelio
