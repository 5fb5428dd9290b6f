// The desktop install: the entry and the file types pass the tools that read them, and
// cmake --install into a fresh prefix puts every piece where the desktop looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::RunCommand;
using test::TempDir;

// Ends in a slash because the tests append bare file names to it.
const std::string kDesktop = std::string(PELIO_SOURCE_DIR) + "/resources/desktop/";

TEST(DesktopInstall, TheEntryPassesDesktopFileValidate) {
  const auto r = RunCommand("desktop-file-validate " + Quote(kDesktop + "pelioscene.desktop"));
  EXPECT_EQ(r.status, 0) << r.output;
  // A complaint that leaves the exit status at 0 still fails the test, since the output may not
  // contain "error" either.
  EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
  const std::string entry = test::ReadFileBytes(kDesktop + "pelioscene.desktop");
  // Each expected line carries its newline, so a value with something added at its end does not
  // match.
  for (const char* line :
       {"Name=Pelio Scene Editor\n", "Name[zh_CN]=Pelio场景编辑器\n", "Exec=pelioscene %f\n",
        "Icon=pelioscene\n", "MimeType=application/x-pelio-scene;\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
}

// xmllint without a schema only proves the XML well-formed. The database tool then compiles a copy
// in a temporary directory, which leaves the source tree and the user's own database alone.
TEST(DesktopInstall, TheFileTypesPassXmllintAndTheMimeDatabase) {
  const auto lint = RunCommand("xmllint --noout " + Quote(kDesktop + "pelioscene.xml"));
  EXPECT_EQ(lint.status, 0) << lint.output;
  TempDir dir;
  // update-mime-database reads the packages directory under the path it is given, so the copy must
  // sit in mime/packages.
  fs::create_directories(dir.path() / "mime/packages");
  fs::copy_file(kDesktop + "pelioscene.xml", dir.path() / "mime/packages/pelioscene.xml");
  const auto update = RunCommand("update-mime-database " + Quote(dir.File("mime")));
  ASSERT_EQ(update.status, 0) << update.output;
  const std::string globs = test::ReadFileBytes(dir.File("mime/globs2"));
  // A globs2 line begins with a weight, which the search leaves out.
  EXPECT_NE(globs.find("application/x-pelio-scene:*.psn"), std::string::npos) << globs;
  EXPECT_NE(globs.find("application/x-pelio-install-package:*.cip"), std::string::npos) << globs;
}

TEST(DesktopInstall, CmakeInstallPutsEveryPieceInThePrefix) {
  TempDir prefix;
  // The empty DESTDIR overrides one inherited from the environment, which CMake would put in front
  // of the prefix and so send the files elsewhere.
  const auto r = RunCommand("DESTDIR= " + Quote(PELIO_CMAKE_COMMAND) + " --install " +
                            Quote(PELIO_BINARY_DIR) + " --prefix " + Quote(prefix.File("usr")));
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<std::string> expected = {
      "bin/pelioscene", "bin/pelioscene-cli", "share/applications/pelioscene.desktop",
      "share/mime/packages/pelioscene.xml", "share/icons/hicolor/scalable/apps/pelioscene.svg"};
  // Size 16, for example, gives share/icons/hicolor/16x16/apps/pelioscene.png.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    expected.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                       "/apps/pelioscene.png");
  for (const std::string& file : expected)
    EXPECT_TRUE(fs::is_regular_file(prefix.path() / "usr" / file)) << file;
  // The installed programs run from there.
  const auto version = RunCommand(Quote(prefix.File("usr/bin/pelioscene")) + " --version");
  EXPECT_EQ(version.status, 0) << version.output;
  EXPECT_EQ(RunCommand(Quote(prefix.File("usr/bin/pelioscene-cli")) + " --version").status, 0);
  // A live prefix gets its file-type cache made at once.
  EXPECT_NE(test::ReadFileBytes(prefix.File("usr/share/mime/globs2")).find("*.psn"), std::string::npos);
}

}  // namespace
}  // namespace pelio
