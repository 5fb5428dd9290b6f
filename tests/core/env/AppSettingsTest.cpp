/*
 * Checks how CAppSettings finds its ini file, falls back to defaults and writes changes back. The
 * tests keep their files in a TempDir and lead the default constructor there through
 * PELIO_SETTINGS, or hand the path to the constructor directly. Values that were set reach the
 * disk at Save or when the object goes out of scope, so a test must do one or the other before it
 * reads the file. The last test checks the search order alone, first with given folders and then
 * with the real environment.
 */
#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "env/AppSettings.h"
#include "env/Paths.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;

TEST(AppSettings, DefaultsWhenTheFileIsMissing) {
  TempDir dir;
  // The variable has to be set before s is constructed, because the default constructor settles
  // the path then. The folder "none" is never made: a missing file is no error.
  ScopedEnv env("PELIO_SETTINGS", dir.File("none/PelioScene.ini"));
  CAppSettings s;
  EXPECT_EQ(s.GetPath(), dir.File("none/PelioScene.ini"));
  EXPECT_EQ(s.GetState(), 3);
  EXPECT_EQ(s.GetFrameRect(), (Rect{100, 100, 900, 700}));
  EXPECT_TRUE(s.GetShowStartup());
  EXPECT_EQ(s.GetDefaultDir(), "");
  EXPECT_EQ(s.GetString("ClientInstallDir", "x"), "x");
}

TEST(AppSettings, MalformedValuesFallBackToDefaults) {
  TempDir dir;
  ScopedEnv env(
      "PELIO_SETTINGS",
      dir.Write("PelioScene.ini", "[Main]\nState=max\nLeft=\nTop=7\nShowStartup=0\nDefaultDir= /p q \n"));
  CAppSettings s;
  EXPECT_EQ(s.GetState(), 3);
  // Each edge falls back on its own: the empty Left gives 100, while the valid Top=7 is kept
  // beside it.
  EXPECT_EQ(s.GetFrameRect(), (Rect{100, 7, 900, 700}));
  EXPECT_FALSE(s.GetShowStartup());
  EXPECT_EQ(s.GetDefaultDir(), "/p q");
}

TEST(AppSettings, RoundTripKeepsOtherSections) {
  TempDir dir;
  std::string path = dir.Write("PelioScene.ini", "[Bar0]\nBarID=59419\n[Main]\nDefaultDir=/home/u\n");
  ScopedEnv env("PELIO_SETTINGS", path);
  {
    CAppSettings s;
    s.SetState(1);
    s.SetFrameRect({-5, 20, 1300, 990});
    s.SetShowStartup(false);
    s.SetString("ClientInstallDir", "/opt/pelio");
  }  // written back here
  // New keys follow the existing ones in the order they were set. The frame goes out as Left,
  // Right, Top, Bottom, which is not the order of Rect's members: {-5, 20, 1300, 990} puts 1300
  // second.
  EXPECT_EQ(
      ReadFileBytes(path),
      "[Bar0]\nBarID=59419\n[Main]\nDefaultDir=/home/u\nState=1\nLeft=-5\nRight=1300\nTop=20\nBottom=990\n"
      "ShowStartup=0\nClientInstallDir=/opt/pelio\n");
  CAppSettings again;
  EXPECT_EQ(again.GetState(), 1);
  EXPECT_EQ(again.GetFrameRect(), (Rect{-5, 20, 1300, 990}));
  EXPECT_FALSE(again.GetShowStartup());
  EXPECT_EQ(again.GetDefaultDir(), "/home/u");
  EXPECT_EQ(again.GetString("ClientInstallDir"), "/opt/pelio");
}

TEST(AppSettings, ExplicitSaveWritesAtOnce) {
  TempDir dir;
  CAppSettings s(dir.File("cfg/PelioScene.ini"));
  s.SetState(2);
  ASSERT_TRUE(s.Save());
  // Only the key that was set is written, no defaults, and the missing cfg folder is made.
  EXPECT_EQ(ReadFileBytes(dir.File("cfg/PelioScene.ini")), "[Main]\nState=2\n");
}

TEST(AppSettings, LocatesTheFile) {
  TempDir dir;
  const std::string program = dir.File("bin"), user = dir.File("user");
  dir.Write("portable/PelioScene.ini", "[Main]\n");
  // Writing a file x below it makes PelioScene.ini a folder, so a test for mere existence would
  // wrongly take this place as a portable install.
  dir.Write("folder-named-so/PelioScene.ini/x", "");
  const std::string portable = dir.File("portable");
  struct Case {
    std::string named, programFolder, userFolder, expected;
  };
  const Case cases[] = {
      // PELIO_SETTINGS wins over every other place.
      {dir.File("named.ini"), portable, user, dir.File("named.ini")},
      // Beside the program only when the file is there already: a portable install.
      {"", portable, user, JoinPath(portable, "PelioScene.ini")},
      // A writable program folder without one is not enough.
      {"", program, user, JoinPath(user, "PelioScene.ini")},
      {"", dir.File("folder-named-so"), user, JoinPath(user, "PelioScene.ini")},
      {"", "", user, JoinPath(user, "PelioScene.ini")},
      // Without a per-user folder either, the current folder.
      {"", program, "", "PelioScene.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named + " | " + c.programFolder + " | " + c.userFolder);
    EXPECT_EQ(CAppSettings::LocateSettingsFile(c.named, c.programFolder, c.userFolder), c.expected);
  }
  {
    ScopedEnv env("PELIO_SETTINGS", dir.File("named.ini"));
    EXPECT_EQ(CAppSettings::LocateSettingsFile(), dir.File("named.ini"));
  }
  ScopedEnv env("PELIO_SETTINGS", std::nullopt);
  // The test program's folder holds no settings file: the per-user folder is used.
  ASSERT_FALSE(PathExists(JoinPath(GetProgramFolder(), "PelioScene.ini")));
  EXPECT_EQ(CAppSettings::LocateSettingsFile(),
            JoinPath(CAppSettings::GetUserSettingsFolder(), "PelioScene.ini"));
#ifndef _WIN32
  ScopedEnv home("HOME", dir.File("home"));
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.File("config"));
    EXPECT_EQ(CAppSettings::GetUserSettingsFolder(), dir.File("config/PelioScene"));
  }
  // An unset variable and a relative path are treated alike: both fall back to .config under HOME.
  for (std::optional<std::string> xdg :
       {std::optional<std::string>(), std::optional<std::string>("relative")}) {
    ScopedEnv env2("XDG_CONFIG_HOME", xdg);
    EXPECT_EQ(CAppSettings::GetUserSettingsFolder(), dir.File("home/.config/PelioScene"));
  }
#endif
}

}  // namespace
}  // namespace pelio
