// pelioscene-cli new, info and resave, run as a program.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "res/Strings.h"
#include "support/MediaFixtures.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace {

using pelio::test::Quote;

using pelio::test::ReadFileBytes;
using pelio::test::RunCli;
using pelio::test::TempDir;

// Runs the program's new, info, resave, generate and pack commands as child processes and judges
// them by exit status, printed text and the bytes of the files written. Expected and input project
// texts are written here in UTF-8, and Gb turns them into the GB18030 bytes that projects hold on
// disk, giving an empty string if the conversion fails. Tests that write beside the committed
// example work on a copy in a temporary folder, so the source tree is only read. Wrong arguments
// are expected to give status 2, a project that cannot be read 1.
std::string Gb(const std::string& utf8) {
  return pelio::Utf8ToGb18030(utf8).value_or("");
}

TEST(ProjectCli, NewWritesTheTemplateProject) {
  TempDir dir;
  pelio::test::CommandResult r = RunCli("new " + Quote(dir.File("n.psn")));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "");
  // Compares every byte, so the CRLF line ends, the attribute order and the encoding are all fixed
  // by this text.
  EXPECT_EQ(ReadFileBytes(dir.File("n.psn")),
            Gb("<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"新场景\" Author=\"\" Mail=\"\" "
               "Homepage=\"\">\r\n"
               "<Designer Width=\"310\" Height=\"230\"/>\r\n<ElementsLibrary/>\r\n"
               "<Background Name=\"背景\" Type=\"3\" LoopSound=\"0\" BKColor=\"16777215\" FriendColor=\"0\" "
               "SelfColor=\"0\" MsgColor=\"0\" SysLinkColor=\"0\" SysMsgColor=\"0\" MinWidth=\"310\" "
               "MinHeight=\"230\" PreviewColor=\"false\"/>\r\n<ActionList/>\r\n</Scene>\r\n"));
  // The command takes exactly one path: none and two are both usage errors.
  EXPECT_EQ(RunCli("new").status, 2);
  EXPECT_EQ(RunCli("new a.psn b.psn").status, 2);
}

TEST(ProjectCli, InfoResaveAndSkipBad) {
  TempDir dir;
  std::string gif = dir.File("g.gif");
  pelio::test::GifRecipe layout;
  layout.width = 5;
  layout.height = 4;
  layout.palette = {{0, 0, 0}, {1, 1, 1}};
  layout.frames = {pelio::test::SolidGifFrame(0, 0, 5, 4, 1)};
  ASSERT_TRUE(pelio::test::WriteGif(gif, layout));
  // Element0 names a file that is never made and Element1 the GIF written above, so the library
  // has one bad and one good entry.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"春节\">\r\n<Designer Width=\"320\" "
      "Height=\"240\"/>\r\n"
      "<ElementsLibrary>\r\n<Element0 FileName=\"" +
      dir.File("gone.gif") + "\"/>\r\n<Element1 FileName=\"" + gif +
      "\"/>\r\n</ElementsLibrary>\r\n<Background><Image0 FileName=\"" + gif +
      "\"><Frame0 Time=\"0\" Left=\"3\"/></Image0></Background>\r\n<ActionList>\r\n<Action0 Name=\"走\"/>\r\n"
      "</ActionList>\r\n</Scene>\r\n";
  std::string project = dir.Write("p.psn", Gb(text));

  // Without --skip-bad the question is answered No and the read fails.
  auto no = RunCli("info " + Quote(project));
  EXPECT_EQ(no.status, 1);
  EXPECT_NE(no.output.find("question: 场景文件错误——文件\"" + dir.File("gone.gif") + "\"不存在！"),
            std::string::npos)
      << no.output;
  EXPECT_NE(no.output.find("[No]"), std::string::npos);

  auto info = RunCli("info " + Quote(project) + " --skip-bad");
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("[Yes]"), std::string::npos);
  EXPECT_NE(info.output.find("name=\"春节\""), std::string::npos);
  EXPECT_NE(info.output.find("width=320"), std::string::npos);
  EXPECT_NE(info.output.find("name=\"走\""), std::string::npos);
  // Frame0 gives Time and Left but no visibility, which is reported as false.
  EXPECT_NE(info.output.find("time=0 visible=false left=3"), std::string::npos) << info.output;

  // Standard error is discarded so that messages do not mix with the JSON.
  auto json = RunCli("info --json --skip-bad " + Quote(project) + " 2>/dev/null");
  ASSERT_EQ(json.status, 0);
  std::string body = json.output.substr(json.output.find('{'));
  EXPECT_EQ(body.substr(0, 18), "{\"scene\":{\"name\":\"");
  // The missing Element0 was skipped, so g.gif, the file's Element1, moves up to index 0. It has
  // no Name attribute, and the name "g" comes from its file name.
  EXPECT_NE(body.find("\"library\":[{\"index\":0,\"kind\":\"image\",\"name\":\"g\""), std::string::npos)
      << body;
  EXPECT_NE(body.find("\"actions\":[{\"index\":0,\"name\":\"走\""), std::string::npos);
  EXPECT_EQ(body.back(), '\n');

  // Resaving writes what the writer makes of it; resaving that again changes nothing.
  std::string once = dir.File("once.psn"), twice = dir.File("twice.psn");
  ASSERT_EQ(RunCli("resave --skip-bad " + Quote(project) + " " + Quote(once)).status, 0);
  // Needs no --skip-bad, because the first resave already dropped the missing picture.
  ASSERT_EQ(RunCli("resave " + Quote(once) + " " + Quote(twice)).status, 0);
  EXPECT_EQ(ReadFileBytes(twice), ReadFileBytes(once));
  EXPECT_EQ(ReadFileBytes(once).find("gone.gif"), std::string::npos);

  // A missing output path and an unknown option are usage errors, while the unreadable project
  // below has correct arguments and gives 1.
  EXPECT_EQ(RunCli("resave " + Quote(project)).status, 2);
  EXPECT_EQ(RunCli("info " + Quote(project) + " --xml").status, 2);
  auto bad = RunCli("info " + Quote(dir.Write("bad.psn", "not xml")));
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.output, "error: 场景文件格式不正确——没有必须的场景信息！\n");
}

TEST(ProjectCli, InfoJsonEscapesNames) {
  // Quotes, backslashes, a tab and Chinese in names, texts and paths stay one valid JSON
  // string each (a name cannot hold the tab: control characters are refused in names).
  TempDir dir;
  std::string wav = dir.File("a \"b\" \\c 声.wav");
  ASSERT_TRUE(pelio::test::WriteWav(wav, 5));
  std::string escapedPath = wav;
  // The path goes into an attribute delimited by double quotes, so each quote becomes "&quot;".
  // That is 6 characters, hence the step: a quote at 10 is replaced and the search goes on at 16.
  // Backslashes mean nothing to XML and stay.
  for (size_t at = 0; (at = escapedPath.find('"', at)) != std::string::npos; at += 6)
    escapedPath.replace(at, 1, "&quot;");
  std::string project = dir.Write(
      "q.psn",
      Gb("<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"名 &quot;q&quot; \\ x\" "
         "Author=\"a\tb\">\r\n"
         "<Designer Width=\"310\" Height=\"230\"/>\r\n<ElementsLibrary>\r\n<Element0 Name=\"\\&quot;\" "
         "FileName=\"" +
         escapedPath + "\"/>\r\n</ElementsLibrary>\r\n<Background/>\r\n<ActionList/>\r\n</Scene>\r\n"));
  auto json = RunCli("info --json " + Quote(project) + " 2>/dev/null");
  ASSERT_EQ(json.status, 0) << json.output;
  EXPECT_NE(json.output.find("{\"scene\":{\"name\":\"名 \\\"q\\\" \\\\ x\",\"author\":\"a\\u0009b\""),
            std::string::npos)
      << json.output;
  std::string file;
  // Builds the expected JSON form of the path on its own: only quotes and backslashes get a
  // prefix, and the bytes of the Chinese character pass through unchanged.
  for (char c : wav) {
    if (c == '"' || c == '\\') file += '\\';
    file += c;
  }
  EXPECT_NE(json.output.find("\"kind\":\"sound\",\"name\":\"\\\\\\\"\",\"file\":\"" + file + "\"}"),
            std::string::npos)
      << json.output;
}

// A copy of the committed example with its media, somewhere else.
std::string CopyOfTheExample(const TempDir& dir) {
  const std::string copy = dir.File("moved/Demo");
  // The recursive copy creates the last folder at most, not its missing parent "moved", so the
  // whole path is made first.
  std::filesystem::create_directories(copy);
  std::filesystem::copy(std::string(PELIO_SOURCE_DIR) + "/examples/Demo", copy,
                        std::filesystem::copy_options::recursive);
  return copy;
}

TEST(ProjectCli, TheExampleWorksFromAnyFolder) {
  TempDir dir;
  const std::string copy = CopyOfTheExample(dir);
  const std::string project = copy + "/Demo.psn";
  // Relative media paths: no note about media found elsewhere, and a resave beside it
  // writes the same bytes.
  pelio::test::CommandResult info = RunCli("info " + Quote(project) + " 2>&1");
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_EQ(info.output.find("note:"), std::string::npos) << info.output;
  pelio::test::CommandResult resave = RunCli("resave " + Quote(project) + " " + Quote(copy + "/again.psn"));
  ASSERT_EQ(resave.status, 0) << resave.output;
  // Equal bytes also require the committed project to be in the writer's own form already, so a
  // hand edit to its layout would fail here.
  EXPECT_EQ(ReadFileBytes(copy + "/again.psn"), ReadFileBytes(project));
  pelio::test::CommandResult generate = RunCli("generate " + Quote(project) + " --root " + Quote(dir.File("out")));
  EXPECT_EQ(generate.status, 0) << generate.output;
  pelio::test::CommandResult pack = RunCli("pack " + Quote(project) + " " + Quote(dir.File("Demo.cip")));
  EXPECT_EQ(pack.status, 0) << pack.output;
}

TEST(ProjectCli, TheCommittedExampleIsWhatItsMakerMakes) {
  const std::string committed = std::string(PELIO_SOURCE_DIR) + "/examples/Demo/Demo.psn";
  const std::string bytes = ReadFileBytes(committed);
  // An unread file would give an empty string, and the two searches below for absent text would
  // then pass without proving anything.
  ASSERT_FALSE(bytes.empty());
  // No path of the machine it was made on.
  EXPECT_EQ(bytes.find("FileName=\"/"), std::string::npos);
  EXPECT_EQ(bytes.find(PELIO_SOURCE_DIR), std::string::npos);
#ifdef PELIO_MAKE_EXAMPLE_PATH
  TempDir dir;
  std::string fresh = dir.File("made");
  ASSERT_EQ(std::system(
                (std::string("\"") + PELIO_MAKE_EXAMPLE_PATH + "\" " + Quote(fresh) + " >/dev/null").c_str()),
            0);
  // Ties the committed file to its maker: when one changes, the other has to follow.
  EXPECT_EQ(ReadFileBytes(fresh + "/Demo.psn"), bytes);
#endif
}

TEST(ProjectCli, MediaFoundBesideAMovedProjectAreNoted) {
  TempDir dir;
  const std::string copy = CopyOfTheExample(dir);
  // As a project written with full paths on another machine would name them.
  std::string text = ReadFileBytes(copy + "/Demo.psn");
  // Turns "media/sky.jpg into "/nowhere/old/media/sky.jpg. The new text is 14 characters and
  // media/ another 6, so stepping 30 lands beyond the changed prefix. A search that starts past
  // the end finds nothing and ends the loop.
  for (size_t at = 0; (at = text.find("\"media/", at)) != std::string::npos; at += 30)
    text.replace(at, 1, "\"/nowhere/old/");
  pelio::test::WriteBytes(copy + "/Demo.psn", text);
  pelio::test::CommandResult r = RunCli("info " + Quote(copy + "/Demo.psn") + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.output;
  // The expected note is built from the program's own message text, so rewording it does not break
  // the test, while both paths must still appear in it.
  EXPECT_NE(r.output.find("note: " + pelio::FillIn(pelio::str::CliMediaRelocated, "/nowhere/old/media/sky.jpg",
                                                   copy + "/media/sky.jpg")),
            std::string::npos)
      << r.output;
}

}  // namespace
