/*
 * Checks the path helpers in two ways. The text helpers run on plain strings, against a table of
 * expected splits that differs by platform because the separators do. The helpers that ask the
 * disk run on real entries in a TempDir local to each test, so no test relies on what another
 * created. The program path is checked against the running test binary itself.
 */
#include <gtest/gtest.h>

#include "env/Paths.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::TempDir;

TEST(Paths, TextHelpers) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* title;
    const char* ext;
  };
  // In each row title and ext joined give name back, and the extension starts at the last dot of
  // the name alone: the dot in the folder "x.y" gives "file" no extension.
  const Case cases[] = {
#ifdef _WIN32
      {"C:\\x.y\\file.gif", "C:\\x.y", "file.gif", "file", ".gif"},
      {"C:\\x.y\\file", "C:\\x.y", "file", "file", ""},
      {"C:/x.y/file.GIF", "C:/x.y", "file.GIF", "file", ".GIF"},
      {"C:", "", "C:", "C:", ""},
#else
      {"/x.y/file.gif", "/x.y", "file.gif", "file", ".gif"},
      {"/x.y/file", "/x.y", "file", "file", ""},
      {"/x.y/Photo.Final.JPG", "/x.y", "Photo.Final.JPG", "Photo.Final", ".JPG"},
      {"C:\\x.y\\file", "", "C:\\x.y\\file", "C:\\x", ".y\\file"},  // "\" is a plain character here
      {"/x/.hidden", "/x", ".hidden", "", ".hidden"},
      {"/a/", "/a", "", "", ""},
      {"/top", "", "top", "top", ""},
#endif
      {"file.tar.gz", "", "file.tar.gz", "file.tar", ".gz"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(FileNameOf(c.path), c.name);
    EXPECT_EQ(FileTitleOf(c.path), c.title);
    EXPECT_EQ(ExtensionOf(c.path), c.ext);
  }
  // A separator goes in only when the left part is not empty and does not already end in one, so
  // joining "" and "b" stays relative instead of becoming a path from the root.
  const std::string sep(1, kPathSeparator);
  EXPECT_EQ(JoinPath("a", "b"), "a" + sep + "b");
  EXPECT_EQ(JoinPath("a" + sep, "b"), "a" + sep + "b");
  EXPECT_EQ(JoinPath("", "b"), "b");
}

TEST(Paths, ExistenceTests) {
  TempDir dir;
  std::string file = dir.Write("f.txt", "x");
  EXPECT_TRUE(PathExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_TRUE(PathExists(dir.path().string()));
  EXPECT_TRUE(DirectoryExists(dir.path().string()));
  EXPECT_FALSE(PathExists(dir.File("none")));
  EXPECT_FALSE(DirectoryExists(dir.File("none")));
  EXPECT_FALSE(PathExists(""));
}

TEST(Paths, CreateFolderTreeTrimsEachComponentAndHandsBackThePath) {
  TempDir dir;
  const std::string base = dir.path().string();
  const std::string s(1, kPathSeparator);
  struct Case {
    std::string in;
    std::string out;
  };
  // The rows share one folder and run in order: the third finds the "a" that the first created.
  const Case cases[] = {
      {base + s + "a" + s + " b ", base + s + "a" + s + "b"},
      {base + s + " x\t" + s + "y" + s + "  z", base + s + "x" + s + "y" + s + "z"},
      {base + s + "a", base + s + "a"},  // already there: untouched
      {base + s + "new" + s, base + s + "new" + s},
  };
  for (const auto& c : cases) {
    // The call rewrites its argument with the trimmed path, so it needs a copy that can change.
    std::string path = c.in;
    EXPECT_TRUE(CreateFolderTree(path)) << c.in;
    EXPECT_EQ(path, c.out);
    EXPECT_TRUE(DirectoryExists(c.out)) << c.out;
  }
  std::string empty;
  EXPECT_FALSE(CreateFolderTree(empty));
  // A regular file stands where a parent folder is needed, so the tree cannot be made.
  std::string underFile = dir.Write("file", "x") + s + "sub";
  EXPECT_FALSE(CreateFolderTree(underFile));
}

TEST(Paths, ProgramPathIsThisTestProgram) {
  ASSERT_FALSE(GetProgramPath().empty());
  EXPECT_TRUE(PathExists(GetProgramPath()));
  EXPECT_EQ(GetProgramFolder(), FolderOf(GetProgramPath()));
  EXPECT_TRUE(DirectoryExists(GetProgramFolder()));
  // This ties the test to the name of its executable; renaming the build target means changing it
  // here.
  EXPECT_EQ(FileTitleOf(GetProgramPath()), "test_env");
}

TEST(Paths, SamePathAndSameFile) {
  // Names compare as the platform's file system does; here letter case counts.
#ifndef _WIN32
  EXPECT_TRUE(SamePath("/a/b.gif", "/a/b.gif"));
  EXPECT_FALSE(SamePath("/a/B.gif", "/a/b.gif"));
#endif
  TempDir dir;
  std::string file = dir.Write("x/f.gif", "GIF");
  EXPECT_TRUE(SameFile(file, dir.File("x/../x/f.gif")));
  EXPECT_TRUE(SameFile(dir.File("x"), dir.File("x") + "/"));
  // Making a link can be refused, for instance by missing rights on Windows. The error code keeps
  // that from throwing, and the link check is then skipped.
  std::error_code ec;
  std::filesystem::create_symlink(file, dir.File("link.gif"), ec);
  if (!ec) {
    EXPECT_TRUE(SameFile(file, dir.File("link.gif")));
  }
  EXPECT_FALSE(SameFile(file, dir.File("x/g.gif")));
  EXPECT_FALSE(SameFile("", ""));
}

}  // namespace
}  // namespace pelio
