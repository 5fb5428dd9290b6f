// The script template "VBS" 156: its shape is a contract with the script generator (which
// fills the placeholders) and with the scene player (which reads the filled script).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "generation/player/RuntimeScriptReader.h"
#include "res/Templates.h"

namespace pelio {
namespace {

// Falls back to an empty view when the lookup finds nothing, so a missing template shows up as a
// failed check in the tests and is never dereferenced.
std::string_view Template() {
  auto t = FindTemplate("VBS", 156);
  return t ? *t : std::string_view();
}

// The template as UTF-8 lines without their CR LF.
std::vector<std::string> Lines() {
  // A template that doesn't convert gives no lines at all, which the line count checks below
  // report as 0 instead of 208.
  auto utf8 = Gb18030ToUtf8(Template());
  std::vector<std::string> out;
  if (!utf8) return out;
  size_t pos = 0;
  // A text that ends in CR LF gets no extra element: "a\r\n\r\n" gives "a" and "", and pos then
  // equals the size. This is why the number of lines can equal the number of line ends.
  while (pos < utf8->size()) {
    size_t end = utf8->find("\r\n", pos);
    if (end == std::string::npos) end = utf8->size();
    out.push_back(utf8->substr(pos, end - pos));
    // For a last line without CR LF, end is the size, so this goes two past it and ends the loop.
    pos = end + 2;
  }
  return out;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string_view::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Works on its own copy of the text and resumes behind the inserted value. A value that contains
// the placeholder is therefore not filled again, and the loop ends.
std::string Fill(std::string text, std::string_view placeholder, std::string_view value) {
  for (size_t p = text.find(placeholder); p != std::string::npos;
       p = text.find(placeholder, p + value.size()))
    text.replace(p, placeholder.size(), value);
  return text;
}

TEST(ScriptTemplate, BytesAndLineEnds) {
  std::string_view t = Template();
  ASSERT_FALSE(t.empty());
  // 208 lines, each ended by CR LF, the last one the empty line after InitData's End Sub.
  EXPECT_EQ(Count(t, "\r\n"), 208u);
  // Equal counts for the pair and for each of its halves mean that no CR or LF stands alone.
  EXPECT_EQ(Count(t, "\n"), 208u);
  EXPECT_EQ(Count(t, "\r"), 208u);
  EXPECT_TRUE(t.ends_with("\r\nEnd Sub\r\n\r\n"));
  // The text must not begin with a UTF-8 byte order mark.
  EXPECT_FALSE(t.starts_with("\xEF\xBB\xBF"));
  // Chinese comments in the system code page, everything else ASCII.
  EXPECT_TRUE(Gb18030ToUtf8(t).has_value());
  EXPECT_EQ(Lines().size(), 208u);
}

TEST(ScriptTemplate, DeclarationsInOrder) {
  auto lines = Lines();
  // Stops here on a wrong count, so that the loop over head can't index past the end of lines.
  ASSERT_EQ(lines.size(), 208u);
  const std::vector<std::string> head = {
      "'动画参数",
      "Dim g_bLoop(%MaxActionCount%)",
      "Dim g_nMaxTime(%MaxActionCount%)",
      "Dim g_nImageFrameCount(%MaxActionCount%, %MaxImageCount%)",
      "Dim g_bFrameImageAnimate(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)",
      "Dim g_nFrameImageTime(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)",
      "Dim g_nFrameImageLeft(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)",
      "Dim g_nFrameImageTop(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)",
      "Dim g_bFrameImageVisible(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)",
      "Dim g_bFrameImageVertAlign(%MaxActionCount%, %MaxImageCount%)",
      "Dim g_bFrameImageHoriAlign(%MaxActionCount%, %MaxImageCount%)",
      "Dim g_nFrameImageVert(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)",
      "Dim g_nFrameImageHori(%MaxActionCount%, %MaxImageCount%, %MaxFrameCount%)",
      "Dim g_nFrameImageWidth(%MaxActionCount%, %MaxImageCount%)",
      "Dim g_nFrameImageHeight(%MaxActionCount%, %MaxImageCount%)",
      "Dim g_nActionAnimationInterval(%MaxActionCount%)",
      "",
      "Dim g_nCurAction",
      "Dim g_nCurTime",
      "Dim g_bRecall",
      "Dim g_nCurWinWidth",
      "Dim g_nCurWinHeight",
      "Dim g_nInitWinWidth",
      "Dim g_nInitWinHeight",
      "Dim g_bCurVisible",
      "Dim g_nCurLeft",
      "Dim g_nCurTop",
  };
  // Blanks around a line are ignored, but position is not: the 27 entries must be the first 27
  // lines, the empty one between the arrays and the plain variables included.
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(TrimBlanks(lines[i]), head[i]) << "line " << i + 1;
}

TEST(ScriptTemplate, Placeholders) {
  std::string_view t = Template();
  // The counts follow from the Dim lines: all 15 arrays have an action bound, 12 of them an image
  // bound as well, and 7 also a frame bound. A new array changes these numbers and the list in
  // DeclarationsInOrder. Each placeholder has two percent signs, so the total further down must
  // come to 2 * 39 = 78, and one stray sign breaks it.
  EXPECT_EQ(Count(t, "%MaxActionCount%"), 15u);
  EXPECT_EQ(Count(t, "%MaxImageCount%"), 12u);
  EXPECT_EQ(Count(t, "%MaxFrameCount%"), 7u);
  for (const char* p :
       {"%InitWinWidth%", "%InitWinHeight%", "%SetImagePos%", "%BackgroundOnSize%", "%ActionData%"})
    EXPECT_EQ(Count(t, p), 1u) << p;
  // No other placeholder.
  EXPECT_EQ(Count(t, "%"), 2u * (15 + 12 + 7 + 5));

  // The text placeholders stand alone on their lines; the generated text brings its own
  // tabs and line ends.
  auto lines = Lines();
  // Lines are compared whole and untrimmed here, so even a tab in front of one of these
  // placeholders fails the check.
  for (const char* p : {"%SetImagePos%", "%BackgroundOnSize%", "%ActionData%"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(p)), 1) << p;
}

TEST(ScriptTemplate, RoutinesAndCommentsInOrder) {
  auto lines = Lines();
  // Each entry is a line that must appear after the previous entry's line.
  const std::vector<std::string> order = {
      "Sub Scene_OnInit(cx, cy)",
      "'初始化帧动画参数",
      "InitData",
      "g_nInitWinWidth = %InitWinWidth%",
      "g_nInitWinHeight = %InitWinHeight%",
      "'初始化背景图片位置",
      "Scene_OnSize cx, cy",
      "Sub Scene_OnSize(cx, cy)",
      "Scene.LockPaint",
      "'场景窗口大小改变的时候重新布置场景",
      "BackgroundOnSize",
      "Timer_OnTimer g_nCurAction",
      "Scene.UnLockPaint",
      "Sub Scene_OnChangeAction(nAction)",
      "Timer.KillTimerEx g_nCurAction",
      "'选择场景动作",
      "ChangeAction",
      "Sub Timer_OnTimer(nID)",
      "Timer.KillTimerEx g_nCurAction",
      "'计算并设置元件位置",
      "SetImagePos",
      "'计算并设置元件位置",
      "SetImagePos",
      "Sub ChangeAction()",
      "'动画间隔时间为 0.1s",
      "Timer.SetTimerEx g_nCurAction, g_nActionAnimationInterval(g_nCurAction)",
      "SetImagePos",
      "Sub SetImagePos()",
      "Scene.LockPaint",
      "%SetImagePos%",
      "Scene.UnLockPaint",
      "Sub GetImagePos(nAction, nImage)",
      "nPrevLeft = GetLeft(nAction, nImage, PrevKey)",
      "nPrevTop = GetTop(nAction, nImage, PrevKey)",
      "If NextKey = 0  and g_bLoop(nAction) = false Then",
      "g_nCurLeft = nPrevLeft + (nNextLeft - nPrevLeft) * (g_nCurTime - g_nFrameImageTime(nAction, nImage, "
      "PrevKey)) / "
      "(g_nFrameImageTime(nAction, nImage, NextKey) - g_nFrameImageTime(nAction, nImage, PrevKey))",
      "Function GetWidth(nAction, nImage)",
      "GetWidth = g_nFrameImageWidth(nAction, nImage) + g_nCurWinWidth - g_nInitWinWidth",
      "Function GetHeight(nAction, nImage)",
      "Function GetLeft(nAction, nImage, nFrame)",
      "GetLeft = g_nFrameImageLeft(nAction, nImage, nFrame) + g_nCurWinWidth - g_nInitWinWidth",
      "GetLeft = 1.0 * g_nCurWinWidth * (g_nFrameImageLeft(nAction, nImage, nFrame) + "
      "g_nFrameImageWidth(nAction, "
      "nImage) / 2) / g_nInitWinWidth - g_nFrameImageWidth(nAction, nImage) / 2",
      "Function GetTop(nAction, nImage, nFrame)",
      "'背景拉伸函数",
      "Sub BackgroundOnSize()",
      "%BackgroundOnSize%",
      "'初始化帧动画参数",
      "Sub InitData()",
      "%ActionData%",
      "End Sub",
  };
  // Index of the first line not yet used up. It only moves forward, which is what makes the list
  // an ordered one; lines between two entries are skipped without a check.
  size_t at = 0;
  for (const std::string& want : order) {
    while (at < lines.size() && TrimBlanks(lines[at]) != want) ++at;
    // If an entry isn't found, the search has run to the end, and every later entry would fail
    // too, so the test stops at the first one.
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want;
    // Steps past the match so that a repeated entry needs a line of its own: the two SetImagePos
    // entries under Timer_OnTimer can't both match the same line.
    ++at;
  }
  // The last End Sub has to be index 206 of the 208 lines, which leaves at on 207.
  EXPECT_EQ(at, lines.size() - 1);  // InitData's End Sub is followed by the empty last line
  EXPECT_EQ(lines.back(), "");
}

// With no actions and no background lines the filled template is a valid script for the
// player: every bound 0, no dispatch branch, no resize statement.
TEST(ScriptTemplate, FilledWithNothingReadsBack) {
  auto utf8 = Gb18030ToUtf8(Template());
  ASSERT_TRUE(utf8);
  std::string s = *utf8;
  // Must fill every occurrence, since the three bounds are repeated across the array declarations.
  for (const char* p : {"%MaxActionCount%", "%MaxImageCount%", "%MaxFrameCount%"}) s = Fill(s, p, "0");
  s = Fill(s, "%BackgroundOnSize%", "");
  // A lone tab stands for an empty dispatch, so the reader has to accept a line of nothing but
  // blanks there.
  s = Fill(s, "%SetImagePos%", "\t");
  s = Fill(s, "%ActionData%", "");
  s = Fill(s, "%InitWinWidth%", "310");
  s = Fill(s, "%InitWinHeight%", "230");
  std::string error;
  auto script = CRuntimeScriptReader::Parse(s, "VBScript.pvs", error);
  // The script is dereferenced from here on, so a failed parse has to stop the test, with the
  // reader's message.
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->initWinWidth, 310);
  EXPECT_EQ(script->initWinHeight, 230);
  // One entry for each array the template declares. Without this count, the loop over the bounds
  // would pass on an empty map.
  EXPECT_EQ(script->arrays.size(), 15u);
  for (const auto& [name, array] : script->arrays)
    for (long long b : array.Bounds()) EXPECT_EQ(b, 0) << name;
  // The key is in lower case although the template writes g_nFrameImageTime; VBScript names don't
  // depend on case. The three bounds are action, image and frame.
  EXPECT_EQ(script->arrays.at("g_nframeimagetime").Bounds().size(), 3u);
  EXPECT_TRUE(script->dispatch.empty());
  EXPECT_TRUE(script->background.empty());
}

}  // namespace
}  // namespace pelio
