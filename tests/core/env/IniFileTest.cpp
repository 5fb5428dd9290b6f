/*
 * Checks CIniFile, which loads one section of an ini file as a list of lines, reads and changes
 * values in that list, and writes the list back in place of the section. A load replaces the list,
 * while the setters work in memory until SaveSection. Saving must leave the rest of the file
 * untouched byte for byte, and a refused save must leave the file as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "env/IniFile.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

using test::ReadFileBytes;
using test::TempDir;

CIniFile LoadFrom(const TempDir& dir, const std::string& text, const std::string& section = "Main") {
  CIniFile ini;
  // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
  // returns one.
  EXPECT_TRUE(ini.LoadSection(dir.Write("s.ini", text), section));
  return ini;
}

TEST(IniFile, GettersReportTheFourCodes) {
  TempDir dir;
  CIniFile ini =
      LoadFrom(dir,
               "[Main]\nName= hello \nEmpty=\nBlank=   \nNum= 42 \nNeg=-7\nDash=-\nBad=4x2\nPlus=+4\n"
               "Big=99999999999\nSmall=-99999999999\n");
  struct Case {
    const char* key;
    CIniFile::Code strCode;
    const char* str;
    CIniFile::Code intCode;
    int num;
  };
  // An empty or blank value gives the string getter "" and not the default, whereas the number
  // getter does give its default, 77. A lone "-" counts as the number 0, but a leading "+" is no
  // number. Values out of range are clamped: 99999999999 is above 2147483647 and gives INT_MAX.
  const Case cases[] = {
      {"Missing", CIniFile::kNoKey, "dflt", CIniFile::kNoKey, 77},
      {"Name", CIniFile::kFound, "hello", CIniFile::kNotNumber, 77},
      {"Empty", CIniFile::kEmptyValue, "", CIniFile::kEmptyValue, 77},
      {"Blank", CIniFile::kEmptyValue, "", CIniFile::kEmptyValue, 77},
      {"Num", CIniFile::kFound, "42", CIniFile::kFound, 42},
      {"Neg", CIniFile::kFound, "-7", CIniFile::kFound, -7},
      {"Dash", CIniFile::kFound, "-", CIniFile::kFound, 0},
      {"Bad", CIniFile::kFound, "4x2", CIniFile::kNotNumber, 77},
      {"Plus", CIniFile::kFound, "+4", CIniFile::kNotNumber, 77},
      {"Big", CIniFile::kFound, "99999999999", CIniFile::kFound, INT_MAX},
      {"Small", CIniFile::kFound, "-99999999999", CIniFile::kFound, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    std::string s;
    EXPECT_EQ(ini.GetString(c.key, s, "dflt"), c.strCode);
    EXPECT_EQ(s, c.str);
    int n = -1;
    EXPECT_EQ(ini.GetInt(c.key, n, 77), c.intCode);
    EXPECT_EQ(n, c.num);
    long l = -1;
    EXPECT_EQ(ini.GetLong(c.key, l, 77), c.intCode);
    // The clamped cases are left out because long may be wider than int, in which case 99999999999
    // fits and the two results differ.
    if (c.intCode == CIniFile::kFound && c.num != INT_MAX && c.num != INT_MIN) {
      EXPECT_EQ(l, c.num);
    }
  }
}

TEST(IniFile, BooleansReadAsNumbers) {
  TempDir dir;
  CIniFile ini = LoadFrom(dir, "[Main]\nOff=0\nOn=5\nEmpty=\nWord=yes\n");
  struct Case {
    const char* key;
    CIniFile::Code code;
    bool value;
  };
  for (const Case& c : {Case{"Off", CIniFile::kFound, false}, Case{"On", CIniFile::kFound, true},
                        Case{"Empty", CIniFile::kEmptyValue, true}, Case{"Word", CIniFile::kNotNumber, true},
                        Case{"None", CIniFile::kNoKey, true}}) {
    // b starts as the opposite of the expected value, so the getter has to set it whatever code it
    // returns.
    bool b = !c.value;
    EXPECT_EQ(ini.GetBool(c.key, b, true), c.code) << c.key;
    EXPECT_EQ(b, c.value) << c.key;
  }
}

TEST(IniFile, KeyMustBeFollowedDirectlyByEqualsAndMatchesIgnoringCase) {
  TempDir dir;
  // "State =1" is passed over for the space before its equals sign and "Statement" for its longer
  // name. STATE=4 is then the first match and wins over state=5.
  CIniFile ini = LoadFrom(dir, "[Main]\nState =1\nStatement=2\nSTATE=4\nstate=5\n");
  int v = 0;
  EXPECT_EQ(ini.GetInt("State", v, 3), CIniFile::kFound);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(ini.GetInt("Stat", v, 3), CIniFile::kNoKey);
}

TEST(IniFile, ReadsOnlyItsSectionWithoutCommentsOrBlankLines) {
  TempDir dir;
  CIniFile ini = LoadFrom(dir,
                          "top=0\n[Other]\nA=1\n[ main ]\r\n; note\r\n\r\n  B=2  \r\nplain line\r\n"
                          "[Next]\nC=3\n[Main]\nD=4\n");
  // The heading matches despite its spaces and lower case. Reading ends at [Next], so the second
  // [Main] with D=4 is not merged in. A line without an equals sign is kept, as saving would
  // otherwise lose it.
  EXPECT_EQ(ini.Lines(), (std::vector<std::string>{"B=2", "plain line"}));
}

TEST(IniFile, SetStringChangesOnlyTheFirstMatchOrAppends) {
  TempDir dir;
  CIniFile ini = LoadFrom(dir, "[Main]\nKey=a\nOther=x\nkey=b\n");
  ini.SetString("KEY", "c");
  ini.SetInt("Num", -12);
  ini.SetLong("Big", 70000L);
  ini.SetBool("Yes", true);
  ini.SetBool("No", false);
  // The changed line takes the caller's spelling of the key, KEY, and the later duplicate key=b
  // stays as it was.
  EXPECT_EQ(ini.Lines(),
            (std::vector<std::string>{"KEY=c", "Other=x", "key=b", "Num=-12", "Big=70000", "Yes=1", "No=0"}));
}

// A file whose line ends are eol, with the section in the middle and comments around it.
std::string Sample(const std::string& eol, const std::string& mainBody) {
  // The second section, [main], has the same name when case is ignored. Saving must change the
  // first one only.
  std::string s = "; top comment\n[First]\na=1\n\n[Main]\n; about main\n" + mainBody +
                  "\n; bars below\n[Bar0]\nx = y \n[main]\nSecond=copy\n";
  std::string out;
  for (char c : s) c == '\n' ? out += eol : out += c;
  return out;
}

TEST(IniFile, SaveSectionKeepsEveryOtherByte) {
  for (std::string eol : {"\r\n", "\n"}) {
    SCOPED_TRACE(eol.size() == 2 ? "CR LF" : "LF");
    TempDir dir;
    std::string path = dir.Write("s.ini", Sample(eol, "State=1\nJunk line\n; inner\nLeft=5\n"));
    CIniFile ini;
    ASSERT_TRUE(ini.LoadSection(path, "MAIN"));
    EXPECT_EQ(ini.Lines(), (std::vector<std::string>{"State=1", "Junk line", "Left=5"}));
    ini.SetInt("State", 3);
    ini.SetInt("Top", 9);
    ASSERT_TRUE(ini.SaveSection(path, "Main"));
    // The section is rebuilt from the loaded lines, so "; inner" between them is lost. The comment
    // right below the heading and the blank line after the section stay. The heading also keeps
    // its own spelling, although the load asked for "MAIN".
    EXPECT_EQ(ReadFileBytes(path), Sample(eol, "State=3\nJunk line\nLeft=5\nTop=9\n"));
  }
}

TEST(IniFile, SaveSectionIntoEmptyOrLastSection) {
  struct Case {
    const char* before;
    const char* after;
  };
  // New lines take the line ends the file already uses, and a last line without one is completed
  // before anything is added. A missing section goes to the end. The byte order mark must neither
  // hide the heading nor be lost.
  const Case cases[] = {
      {"[Main]\n\n[Next]\nz=1\n", "[Main]\nA=1\n\n[Next]\nz=1\n"},
      {"[Other]\nk=v\n[Main]", "[Other]\nk=v\n[Main]\nA=1\n"},
      {"[Main]\r\nOld=0", "[Main]\r\nA=1\r\n"},
      {"[Other]\nk=v", "[Other]\nk=v\n[Main]\nA=1\n"},
      {"[Other]\r\nk=v\r\n", "[Other]\r\nk=v\r\n[Main]\r\nA=1\r\n"},
      {"[Other]\r\nk=v\r", "[Other]\r\nk=v\r\n[Main]\r\nA=1\r\n"},  // cut off after its CR
      {"\xEF\xBB\xBF[Main]\nOld=0\n", "\xEF\xBB\xBF[Main]\nA=1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    TempDir dir;
    std::string path = dir.Write("s.ini", c.before);
    CIniFile ini;
    // Nothing was loaded, so the section's old lines are replaced, not merged: Old=0 disappears.
    ini.SetString("A", "1");
    ASSERT_TRUE(ini.SaveSection(path, "Main"));
    EXPECT_EQ(ReadFileBytes(path), c.after);
  }
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedWithItsFolders) {
  TempDir dir;
  std::string path = dir.File("a/b/s.ini");
  CIniFile ini;
  // This line must not survive the load below, which succeeds on a missing file and leaves the
  // list empty.
  ini.SetString("Stale", "x");
  EXPECT_TRUE(ini.LoadSection(path, "Main"));
  EXPECT_TRUE(ini.Lines().empty());
  ini.SetString("A", "1");
  ASSERT_TRUE(ini.SaveSection(path, "Main"));
  EXPECT_EQ(ReadFileBytes(path), "[Main]\nA=1\n");
  // Only the file itself is left in its folder: the temporary file was renamed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "a/b"), {}), 1);
}

TEST(IniFile, RefusesWithoutWritingATooLargeSection) {
  TempDir dir;
  const std::string original = "[Main]\nA=1\n";
  std::string path = dir.Write("s.ini", original);
  CIniFile ini;
  // The line, its NUL and the final NUL: 32765 + 2 bytes fit exactly.
  ini.SetString("k", std::string(32763, 'x'));
  ASSERT_TRUE(ini.SaveSection(path, "Main"));
  EXPECT_EQ(ReadFileBytes(path).size(), 7u + 32765u + 1u);

  test::TempDir dir2;
  path = dir2.Write("s.ini", original);
  // One character more makes 32768, which is refused.
  ini.SetString("k", std::string(32764, 'x'));
  EXPECT_FALSE(ini.SaveSection(path, "Main"));
  EXPECT_EQ(ReadFileBytes(path), original);
}

TEST(IniFile, RefusesLinesThatWouldBreakTheFile) {
  TempDir dir;
  const std::string original = "[Main]\nA=1\n[Other]\nB=2\n";
  std::string path = dir.Write("s.ini", original);
  // The first value would start a section of its own once written. The last one needs its length
  // given, or the string would end at the NUL. SetString takes such values; it is SaveSection that
  // refuses them.
  for (std::string bad : {std::string("x\n[Other]"), std::string("x\ry"), std::string("x\0y", 3)}) {
    CIniFile ini;
    ini.SetString("A", bad);
    EXPECT_FALSE(ini.SaveSection(path, "Main"));
    EXPECT_EQ(ReadFileBytes(path), original);
  }
}

TEST(IniFile, UnreadableFileIsNeitherReadNorOverwritten) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "s.ini");  // a folder where the file should be
  CIniFile ini;
  // Unlike a missing file, something that exists but cannot be read is an error.
  EXPECT_FALSE(ini.LoadSection(dir.File("s.ini"), "Main"));
  EXPECT_TRUE(ini.Lines().empty());
  ini.SetString("A", "1");
  EXPECT_FALSE(ini.SaveSection(dir.File("s.ini"), "Main"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "s.ini"));
}

}  // namespace
}  // namespace pelio
