/*
 * Checks the order in which the client's install folder is looked up: the ClientInstallDir
 * setting, then PELIO_CLIENT_DIR, then, outside Windows, the registry file of the Wine prefix. The
 * scene root is that folder with ZIZiduv/Scene added. The fixture redirects the environment first,
 * and the tests then add one source at a time.
 */
#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "env/AppSettings.h"
#include "env/ClientLocator.h"
#include "env/Paths.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::ScopedEnv;
using test::TempDir;

// Every source the locator could find on the real machine is pointed into a temp folder.
class ClientLocatorTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse. dir must stay first, since the
  // others take paths from it and settings must be gone before its folder is.
  TempDir dir;
  ScopedEnv clientDir{"PELIO_CLIENT_DIR", std::nullopt};
  ScopedEnv prefix{"WINEPREFIX", dir.File("prefix")};
  ScopedEnv home{"HOME", dir.File("home")};
  CAppSettings settings{dir.File("PelioScene.ini")};
};

TEST_F(ClientLocatorTest, SettingComesFirstThenTheEnvironment) {
  const std::string s(1, kPathSeparator);
  ScopedEnv env("PELIO_CLIENT_DIR", s + "env" + s + "client" + s);
  EXPECT_EQ(GetClientInstallDir(&settings), s + "env" + s + "client");
  EXPECT_EQ(GetClientInstallDir(nullptr), s + "env" + s + "client");

  settings.SetString("ClientInstallDir", s + "opt" + s + "pelio" + s);
  EXPECT_EQ(GetClientInstallDir(&settings), s + "opt" + s + "pelio");
  EXPECT_EQ(GetClientSceneRoot(&settings), s + "opt" + s + "pelio" + s + "ZIZiduv" + s + "Scene");

  // The call without an argument uses the settings registered here. They belong to the fixture, so
  // the pointer is reset before the test ends; otherwise later lookups would use a destroyed
  // object.
  SetClientLocatorSettings(&settings);
  EXPECT_EQ(GetClientInstallDir(), s + "opt" + s + "pelio");
  SetClientLocatorSettings(nullptr);
  EXPECT_EQ(GetClientInstallDir(), s + "env" + s + "client");
}

#ifndef _WIN32

const char* const kHeader = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";

TEST_F(ClientLocatorTest, ReadsTheWinePrefixRegistry) {
  const std::string p = dir.File("prefix");
  struct Case {
    const char* name;
    std::string reg;
    std::string dir;
  };
  // Backslashes are doubled in the registry text and doubled again in the C++ literals. The first
  // case surrounds the right key with a sibling and a subkey that have their own Install, so the
  // whole key name must match. "D:\Apps\Client\" then becomes dosdevices/d:/Apps/Client, with the
  // drive letter in lower case and the last separator dropped.
  const Case cases[] = {
      {"plain",
       "[Software\\\\Halcott\\\\Other] 1700000000\n\"Install\"=\"C:\\\\Wrong\"\n\n"
       "[Software\\\\Halcott\\\\Pelio] 1700000000\n#time=1d9e0f\n\"Version\"=\"3.1\"\n"
       "\"Install\"=\"D:\\\\Apps\\\\Client\\\\\"\n\n[Software\\\\Halcott\\\\Pelio\\\\Sub] "
       "1\n\"Install\"=\"E:\\\\x\"\n",
       p + "/dosdevices/d:/Apps/Client"},
      {"escaped non-ASCII and expandable",
       "[Software\\\\Halcott\\\\Pelio] 1\n\"Install\"=str(2):\"C:\\\\Program Files\\\\\\x573a\\x666f\"\n",
       p + "/dosdevices/c:/Program Files/场景"},
      {"32-bit view", "[Software\\\\Wow6432Node\\\\Halcott\\\\Pelio] 1\n\"Install\"=\"C:\\\\Pelio\"\n",
       p + "/dosdevices/c:/Pelio"},
      {"names ignore case", "[SOFTWARE\\\\halcott\\\\PELIO] 1\r\n\"install\"=\"c:\\\\\"\r\n",
       p + "/dosdevices/c:"},
      {"no value", "[Software\\\\Halcott\\\\Pelio] 1\n\"Version\"=\"3.1\"\n", ""},
      {"not a drive", "[Software\\\\Halcott\\\\Pelio] 1\n\"Install\"=\"\\\\\\\\server\\\\share\"\n", ""},
      {"number, not text", "[Software\\\\Halcott\\\\Pelio] 1\n\"Install\"=dword:00000001\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("prefix/system.reg", kHeader + c.reg);
    EXPECT_EQ(GetClientInstallDir(&settings), c.dir);
    // An unknown install folder must give an empty scene root, not the bare "/ZIZiduv/Scene".
    EXPECT_EQ(GetClientSceneRoot(&settings), c.dir.empty() ? "" : c.dir + "/ZIZiduv/Scene");
  }
}

TEST_F(ClientLocatorTest, DefaultPrefixIsInHomeAndNothingMeansNotInstalled) {
  EXPECT_EQ(GetClientInstallDir(&settings), "");
  EXPECT_EQ(GetClientSceneRoot(&settings), "");
  // With WINEPREFIX unset, the prefix becomes .wine under HOME.
  ScopedEnv noPrefix("WINEPREFIX", std::nullopt);
  EXPECT_EQ(GetWinePrefix(), dir.File("home/.wine"));
  dir.Write(
      "home/.wine/system.reg",
      std::string(kHeader) + "[Software\\\\Halcott\\\\Pelio] 1\n\"Install\"=\"D:\\\\Apps\\\\Client\\\\\"\n");
  EXPECT_EQ(GetClientSceneRoot(&settings),
            dir.File("home/.wine") + "/dosdevices/d:/Apps/Client/ZIZiduv/Scene");
}

#endif

}  // namespace
}  // namespace pelio
