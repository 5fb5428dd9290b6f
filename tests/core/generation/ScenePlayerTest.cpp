// The scene player against hand-made scene folders (tests/fixtures/scenes): the template
// filled in by hand with the generator's line formats, and a Config.pvs to match.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "env/TextEncoding.h"
#include "generation/player/RuntimeConfigReader.h"
#include "generation/player/ScenePlayer.h"
#include "generation/player/ScriptArray.h"
#include "generation/player/ScriptExpression.h"
#include "res/Templates.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

// Built on the source directory set by the build, so the tests do not depend on the folder they
// are started from.
std::string Fixture(const std::string& name) {
  return std::string(PELIO_SOURCE_DIR) + "/tests/fixtures/scenes/" + name;
}

// "step N <what>" followed by the image lines.
std::string Block(const std::string& step, const std::vector<std::string>& images) {
  // Every line ends with a newline, the last one too, so a whole expected run is simply its blocks
  // joined together.
  std::string s = "step " + step + "\n";
  for (const auto& l : images) s += l + "\n";
  return s;
}

// --- the "actions" scene: E000001 background stretched both ways; action 0 loops E000003
// from (30, 10) to (40, 20) in 4 units; action 1 plays once: E000004 anchored right and
// centred vertically, E000005 (a GIF) stretched horizontally and anchored to the bottom.

const std::string kA3Hidden = "E000003 visible=false left=30 top=10 width=100 height=40";
// E000005 stands before E000004 in every block of this scene, because the player lists images in
// the order of Config.pvs and not by id.
const std::string kA5Config = "E000005 visible=false left=5 top=6 width=11 height=8";
const std::string kA4Config = "E000004 visible=false left=200 top=100 width=60 height=20";

// E000003 covers 10 units each way in 4 time units, so each tick adds 2.5: 30, 32.5, 35, 37.5, 40.
// Being at the design size, no anchoring shows in the numbers.
std::string LoopingAtDesignSize() {
  const std::string bg = "E000001 visible=true left=0 top=0 width=310 height=230";
  auto e3 = [](const char* pos) {
    return std::string("E000003 visible=true ") + pos + " width=100 height=40";
  };
  std::string s = Block("0 init 310x230", {bg, kA3Hidden, kA5Config, kA4Config}) +
                  Block("1 action 0", {bg, e3("left=30 top=10"), kA5Config, kA4Config});
  // Time 1, 2, 3, 4, back to 0, and once more: twice the last time unit plus two ticks.
  const char* positions[] = {"left=32.5 top=12.5", "left=35 top=15", "left=37.5 top=17.5", "left=40 top=20",
                             "left=30 top=10"};
  // The positions repeat every five ticks because time 0 counts as well. The last time unit is 4,
  // so the default run has 2 * 4 + 2 = 10 ticks, exactly two rounds. Steps 0 and 1 are the init
  // and the choice of action, hence tick + 2.
  for (int tick = 0; tick < 10; ++tick)
    s += Block(std::to_string(tick + 2) + " tick", {bg, e3(positions[tick % 5]), kA5Config, kA4Config});
  return s;
}

// The window is 100 wider and twice as high as the design. E000004 keeps its distance to the
// right, 200 + 100 = 300, and its vertical centre in proportion: (100 + 10) * 460 / 230 - 10 =
// 210. E000005 gains 100 in width, 11 to 111, and moves down with the bottom edge, 6 + 230 = 236.
// Five design units down count double for the centred image, so its next top is 220.
std::string OnceInLargerWindow() {
  const std::string bg = "E000001 visible=true left=0 top=0 width=410 height=460";
  return Block("0 init 410x460", {bg, kA3Hidden, kA5Config, kA4Config}) +
         Block("1 action 1", {bg, kA3Hidden, "E000005 visible=false left=5 top=236 width=111 height=8",
                              "E000004 visible=true left=300 top=210 width=60 height=20"}) +
         Block("2 tick", {bg, kA3Hidden, "E000005 visible=true left=7 top=239 width=111 height=8",
                          "E000004 visible=true left=305 top=220 width=60 height=20"}) +
         // E000004 reached its last keyframe: gone in an action that does not loop.
         Block("3 tick", {bg, kA3Hidden, "E000005 visible=true left=7 top=239 width=111 height=8",
                          "E000004 visible=false left=310 top=230 width=60 height=20"}) +
         Block("4 tick", {bg, kA3Hidden, "E000005 visible=false left=8 top=239 width=111 height=8",
                          "E000004 visible=false left=310 top=230 width=60 height=20"}) +
         // Past the last time unit: the timer stops and nothing is redrawn.
         Block("5 tick", {bg, kA3Hidden, "E000005 visible=false left=8 top=239 width=111 height=8",
                          "E000004 visible=false left=310 top=230 width=60 height=20"});
}

// The same action at the design size, where all window offsets are zero, stopped by a limit of two
// ticks. The init and action steps are not counted as ticks, so four blocks are expected.
std::string OnceAtDesignSizeTwoTicks() {
  const std::string bg = "E000001 visible=true left=0 top=0 width=310 height=230";
  return Block("0 init 310x230", {bg, kA3Hidden, kA5Config, kA4Config}) +
         Block("1 action 1", {bg, kA3Hidden, "E000005 visible=false left=5 top=6 width=11 height=8",
                              "E000004 visible=true left=200 top=100 width=60 height=20"}) +
         Block("2 tick", {bg, kA3Hidden, "E000005 visible=true left=7 top=9 width=11 height=8",
                          "E000004 visible=true left=205 top=105 width=60 height=20"}) +
         Block("3 tick", {bg, kA3Hidden, "E000005 visible=true left=7 top=9 width=11 height=8",
                          "E000004 visible=false left=210 top=110 width=60 height=20"});
}

// --- the "background" scene: E000001 keeps its centre (left = cx * 155 / 310 - 50),
// E000002 stretches horizontally and keeps its distance to the bottom, E000006 keeps its
// distance to the right and stretches vertically, E000007 stretches horizontally and keeps
// its centre vertically; action 0 moves E000008 in thirds, once.

std::vector<std::string> BackgroundAt(const std::string& e7, const std::string& e6, const std::string& e2,
                                      const std::string& e1) {
  // Lines and parameters follow the scene's Config.pvs, which lists the ids from high to low. Only
  // E000006 is hidden, and its place is still worked out and printed.
  return {"E000007 visible=true " + e7, "E000006 visible=false " + e6, "E000002 visible=true " + e2,
          "E000001 visible=true " + e1};
}

// Takes the lines by value, so a caller can use the same background list for every step.
std::vector<std::string> With(std::vector<std::string> lines, const std::string& last) {
  lines.push_back(last);
  return lines;
}

// A window one unit larger each way makes the rounding visible. E000001 gets 311 * 155 / 310 - 50
// = 105.5 and E000007 gets 231 * 20 / 230 - 10 = 10.0869..., so positions must stay fractions.
// E000008 moves by 10 / 3 and -5 / 3 per tick, and vanishes at its last keyframe as the action
// does not loop.
std::string ThirdsInOddWindow() {
  auto bg =
      BackgroundAt("left=10 top=10.086956521739129 width=21 height=21", "left=1 top=0 width=40 height=61",
                   "left=5 top=191 width=301 height=30", "left=105.5 top=20 width=100 height=50");
  return Block("0 init 311x231", With(bg, "E000008 visible=false left=0 top=0 width=10 height=10")) +
         Block("1 action 0", With(bg, "E000008 visible=true left=0 top=0 width=10 height=10")) +
         Block(
             "2 tick",
             With(
                 bg,
                 "E000008 visible=true left=3.3333333333333335 top=-1.6666666666666667 width=10 height=10")) +
         Block(
             "3 tick",
             With(bg,
                  "E000008 visible=true left=6.666666666666667 top=-3.3333333333333335 width=10 height=10")) +
         Block("4 tick", With(bg, "E000008 visible=false left=10 top=-5 width=10 height=10")) +
         Block("5 tick", With(bg, "E000008 visible=false left=10 top=-5 width=10 height=10"));
}

// For runs with a limit of 0 ticks: just the init and the choice of the action, which makes
// E000008 visible at time 0. In the 200x100 case the expected numbers go below zero, for example
// E000007's width, 200 - 290 = -90.
std::string BackgroundOnly(const std::string& size, const std::vector<std::string>& bg) {
  return Block("0 init " + size, With(bg, "E000008 visible=false left=0 top=0 width=10 height=10")) +
         Block("1 action 0", With(bg, "E000008 visible=true left=0 top=0 width=10 height=10"));
}

struct PlayCase {
  const char* name;
  const char* fixture;
  long long action;
  // Without a value the scene plays at its design size, 310x230 in both fixtures.
  std::optional<std::pair<long long, long long>> window;
  // Without a value the action plays to its end: twice the last time unit plus two ticks if it
  // loops, otherwise until the timer stops after the last time unit.
  std::optional<long long> ticks;
  std::string expected;
};

// The order matters: PrintsTheSteps takes entry 4 by its index. A case put in before that one
// means changing the index there.
std::vector<PlayCase> PlayCases() {
  return {
      {"LoopingAtDesignSize", "actions", 0, std::nullopt, std::nullopt, LoopingAtDesignSize()},
      {"OnceInLargerWindow", "actions", 1, std::make_pair(410LL, 460LL), std::nullopt, OnceInLargerWindow()},
      {"OnceAtDesignSizeTwoTicks", "actions", 1, std::nullopt, 2, OnceAtDesignSizeTwoTicks()},
      {"ThirdsInOddWindow", "background", 0, std::make_pair(311LL, 231LL), std::nullopt, ThirdsInOddWindow()},
      // At the design size every background image is where Config.pvs puts it.
      {"BackgroundAtDesignSize", "background", 0, std::nullopt, 0,
       BackgroundOnly(
           "310x230",
           BackgroundAt("left=10 top=10 width=20 height=21", "left=0 top=0 width=40 height=60",
                        "left=5 top=190 width=300 height=30", "left=105 top=20 width=100 height=50"))},
      // Smaller than designed: the script's sizes go negative and the client gets them so.
      {"BackgroundInSmallerWindow", "background", 0, std::make_pair(200LL, 100LL), 0,
       BackgroundOnly("200x100",
                      BackgroundAt("left=10 top=-1.304347826086957 width=-90 height=21",
                                   "left=-110 top=0 width=40 height=-70", "left=5 top=60 width=190 height=30",
                                   "left=50 top=20 width=100 height=50"))},
  };
}

// The whole output is compared as text, so a changed number format or line order fails here just
// like a wrong position.
TEST(ScenePlayer, PlaysFixtureScenes) {
  for (const PlayCase& c : PlayCases()) {
    SCOPED_TRACE(c.name);
    CScenePlayer player;
    ASSERT_TRUE(player.Load(Fixture(c.fixture))) << player.LastError();
    std::string out;
    ASSERT_TRUE(player.Play({c.action, c.window, c.ticks}, out)) << player.LastError();
    EXPECT_EQ(out, c.expected);
  }
}

// The client calls Scene_OnSize while an action runs: positions follow the new size at the
// same time unit, and the next tick goes on from there.
TEST(ScenePlayer, ResizeAndRestartWhileRunning) {
  CScenePlayer player;
  ASSERT_TRUE(player.Load(Fixture("actions"))) << player.LastError();
  ASSERT_TRUE(player.SceneOnInit(310, 230));
  // Starts action 1 at time 0; the tick below brings it to time 1.
  ASSERT_TRUE(player.SceneOnChangeAction(1));
  // Timers are keyed by action index and hold the interval, so a single entry means that only this
  // action is running.
  EXPECT_EQ(player.Timers().size(), 1u);
  EXPECT_EQ(player.Timers().at(1).AsNumber(), 50);  // the action's interval
  ASSERT_TRUE(player.TimerOnTimer(1));
  ASSERT_TRUE(player.SceneOnSize(410, 460));
  std::string bg = "E000001 visible=true left=0 top=0 width=410 height=460";
  // The same picture as step "2 tick" of OnceInLargerWindow: resizing at time 1 must give what
  // playing in that window from the start gives. FormatImages writes no step line, so the 7
  // characters of "step x" and its newline are cut off the block.
  EXPECT_EQ(player.FormatImages(),
            Block("x", {bg, kA3Hidden, "E000005 visible=true left=7 top=239 width=111 height=8",
                        "E000004 visible=true left=305 top=220 width=60 height=20"})
                .substr(7));
  // The resize did not move the time. This tick leads to time 2, where E000004 reaches its last
  // keyframe and is hidden.
  ASSERT_TRUE(player.TimerOnTimer(1));
  EXPECT_NE(player.FormatImages().find("E000004 visible=false left=310 top=230"), std::string::npos);

  // Choosing the running action again starts it over at time 0 and keeps its timer.
  ASSERT_TRUE(player.SceneOnChangeAction(1));
  EXPECT_NE(player.FormatImages().find("E000004 visible=true left=300 top=210"), std::string::npos);
  EXPECT_EQ(player.Timers().count(1), 1u);
  // Another action stops the running one's timer and starts its own.
  ASSERT_TRUE(player.SceneOnChangeAction(0));
  EXPECT_EQ(player.Timers().count(1), 0u);
  EXPECT_EQ(player.Timers().at(0).AsNumber(), 100);
  // -1 chooses no action: the running one's timer is stopped and none is started.
  ASSERT_TRUE(player.SceneOnChangeAction(-1));
  EXPECT_TRUE(player.Timers().empty());
}

// Images are listed in file order even when JPG and GIF elements alternate.
TEST(ScenePlayer, ConfigImagesInFileOrder) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><theme ver=\"1\" GUID=\"00\">\r\n<Scene "
      "Type=\"1\">\r\n<Normal>\r\n"
      "<GIF id=\"E1\" visible=\"true\" left=\"1\" top=\"2\" width=\"3\" height=\"4\"/>\r\n"
      "<JPG id=\"E2\" visible=\"false\" left=\"-5\"/>\r\n<GIF id=\"E3\"/>\r\n<GIF id=\"E4\"/>\r\n<JPG "
      "id=\"E5\"/>\r\n"
      "<SOUND Loop=\"true\" SourcePath=\"E9.mp3\"/>\r\n</Normal>\r\n"
      "<Action name=\"a\" type=\"1\">\r\n<ActionData>\r\n<JPG id=\"E6\"/>\r\n<GIF "
      "id=\"E7\"/>\r\n</ActionData>\r\n</Action>\r\n"
      "<Action name=\"b\" type=\"1\">\r\n<ActionData>\r\n<SOUND "
      "UseNormalSound=\"true\"/>\r\n</ActionData>\r\n</Action>\r\n"
      "</Scene>\r\n</theme>\r\n";
  std::string error;
  auto cfg = CRuntimeConfigReader::Parse(text, "Config.pvs", error);
  ASSERT_TRUE(cfg) << error;
  EXPECT_EQ(cfg->actionCount, 2);
  std::vector<std::string> ids;
  for (const auto& img : cfg->images) ids.push_back(img.id);
  // Images under Normal and those of every action end up in one list. SOUND elements are skipped,
  // and an action holding nothing but a sound still counts as an action.
  EXPECT_EQ(ids, (std::vector<std::string>{"E1", "E2", "E3", "E4", "E5", "E6", "E7"}));
  EXPECT_TRUE(cfg->images[0].visible);
  EXPECT_EQ(cfg->images[0].height, 4);
  // Coordinates may be negative, since an image can start outside the window.
  EXPECT_EQ(cfg->images[1].left, -5);
  EXPECT_FALSE(cfg->images[1].visible);

  // A bare Scene root is well-formed XML and is still refused. The message must carry the file
  // name passed in, so the user knows which file is meant.
  EXPECT_FALSE(CRuntimeConfigReader::Parse("<Scene/>", "Config.pvs", error));
  EXPECT_NE(error.find("Config.pvs"), std::string::npos);
}

// A copy of a fixture folder with one file's text changed.
std::string Mutated(const test::TempDir& dir, const std::string& fixture, const std::string& file,
                    const std::string& from, const std::string& to) {
  // Both files are copied, as a scene folder needs the two of them, and they are handled as raw
  // bytes because they are not UTF-8. Only the first occurrence of the text is replaced.
  for (const char* f : {"Config.pvs", "VBScript.pvs"}) {
    std::string bytes = test::ReadFileBytes(Fixture(fixture) + "/" + f);
    if (file == f) {
      auto p = bytes.find(from);
      // If the fixture no longer holds the text, the copy would be unchanged and the case would
      // test nothing, so this is reported.
      EXPECT_NE(p, std::string::npos) << from;
      // Replacing at npos would throw, so the unchanged bytes are written after the failure above.
      if (p != std::string::npos) bytes.replace(p, from.size(), to);
    }
    dir.Write(std::string("scene/") + f, bytes);
  }
  // The path lies inside dir, which the caller has to keep alive while the folder is in use.
  return dir.File("scene");
}

TEST(ScenePlayer, FaultyFoldersAreReported) {
  struct Case {
    const char* name;
    const char* file;
    std::string from, to;
    // Tells the two kinds of fault apart: some are found while reading the folder, others only
    // once an action runs into them.
    bool loads;           // false: Load fails; true: Play fails after loading
    std::string message;  // part of the message
    // Action 1 by default, as E000004 and the altered GetImagePos call belong to it. Only the
    // endless looping case needs action 0.
    long long action = 1;
  };
  // Each case alters one spot of the "actions" fixture. For the endless cases, 9007199254740993 is
  // 2^53 + 1, which a double can only hold as 9007199254740992, and adding 1 to that gives the
  // same number again. Three hundred nines stay below the largest double, so that time is finite
  // but could never be played through.
  const std::vector<Case> cases = {
      {"UnknownDataLine", "VBScript.pvs", "\tg_nMaxTime(0) = 4 ", "\tg_nMaxTime(0) = 4 + x", false, "第 "},
      {"DataOutsideItsArray", "VBScript.pvs", "g_nFrameImageTop(0, 0, 1)", "g_nFrameImageTop(0, 0, 4)", false,
       "数组"},
      {"NoDesignSize", "VBScript.pvs", "\tg_nInitWinHeight = 230", "", false, "设计区"},
      {"NoInitData", "VBScript.pvs", "Sub InitData()", "Sub InitDatum()", false, "InitData"},
      {"UnclosedDispatch", "VBScript.pvs", "GetHeight(1, 1) \r\n\tEnd If", "GetHeight(1, 1) \r\n", false,
       "第 "},
      {"NotXml", "Config.pvs", "<theme", "theme", false, "Config.pvs"},
      {"NotGb18030", "Config.pvs", "GUID=\"", "GUID=\"\x81", false, "Config.pvs"},
      {"ImageNotInConfig", "Config.pvs", "id=\"E000004\"", "id=\"E000044\"", true, "E000004"},
      {"BackgroundImageNotInConfig", "Config.pvs", "id=\"E000001\"", "id=\"E000011\"", true, "E000001"},
      {"ImageBeyondArrays", "VBScript.pvs", "GetImagePos 1, 1", "GetImagePos 1, 7", true,
       "g_nImageFrameCount(1, 7)"},
      // Played to its end by default: a time past 2^53 never grows by one tick, and a
      // looping action's twice-the-time would run for years; both are refused at once.
      {"EndlessOnceAction", "VBScript.pvs", "\tg_nMaxTime(1) = 3 ", "\tg_nMaxTime(1) = 9007199254740993 ",
       true, "9007199254740992"},
      {"EndlessLoopingAction", "VBScript.pvs", "\tg_nMaxTime(0) = 4 ",
       "\tg_nMaxTime(0) = " + std::string(300, '9') + " ", true, "动作 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    CScenePlayer player;
    bool loaded = player.Load(Mutated(dir, "actions", c.file, c.from, c.to));
    // Fatal, because the branch below depends on it: playing makes sense only for a folder that
    // did load.
    ASSERT_EQ(loaded, c.loads) << player.LastError();
    if (loaded) {
      std::string out;
      EXPECT_FALSE(player.Play({c.action, std::nullopt, std::nullopt}, out));
    }
    EXPECT_NE(player.LastError().find(c.message), std::string::npos) << player.LastError();
  }

  CScenePlayer player;
  // The same player is used again on purpose: a failed load must not keep it from loading a good
  // folder afterwards.
  EXPECT_FALSE(player.Load(Fixture("no-such-scene")));
  ASSERT_TRUE(player.Load(Fixture("actions")));
  std::string out;
  // The fixture has actions 0 and 1 only. The request is refused before the first step, so no
  // output may appear.
  EXPECT_FALSE(player.Play({2, std::nullopt, std::nullopt}, out));
  EXPECT_TRUE(out.empty());
}

// An image whose statements are not as the generator writes them is left to the
// interpreter, the others still play from their tracks; what is shown stays the same.
TEST(ScenePlayer, ImagesTheCompilerDoesNotTakeRunInterpreted) {
  CScenePlayer player;
  ASSERT_TRUE(player.Load(Fixture("actions")));
  // E000003, E000004 and E000005, the images the actions move. The background image E000001 is not
  // counted.
  EXPECT_EQ(player.CompiledImages(), 3u);
  test::TempDir dir;
  // Swaps the two statements that set Left and Top of E000003. The meaning is the same, but the
  // text no longer has the form the compiler takes, so the count falls to two.
  ASSERT_TRUE(player.Load(Mutated(dir, "actions", "VBScript.pvs",
                                  "\t\tE000003.Left = g_nCurLeft \r\n\t\tE000003.Top = g_nCurTop \r\n",
                                  "\t\tE000003.Top = g_nCurTop \r\n\t\tE000003.Left = g_nCurLeft \r\n")))
      << player.LastError();
  EXPECT_EQ(player.CompiledImages(), 2u);
  std::string out;
  ASSERT_TRUE(player.Play({0, std::nullopt, std::nullopt}, out)) << player.LastError();
  EXPECT_EQ(out, LoopingAtDesignSize());
}

// The fixture scripts are our template with the placeholders filled in, the same text
// wherever a placeholder occurs.
bool SplitByTemplate(std::string_view tpl, std::string_view text, std::map<std::string, std::string>& fills) {
  // Walks template and text side by side, t and x marking how far each has come. With the template
  // "n=%A%;" and the text "n=12;" the literal "n=" matches, the value runs up to the next ";", and
  // fills gets "%A%" with "12". Names keep their percent signs as keys. Percent signs in the
  // template must come in pairs, since each one is taken as the start or end of a name.
  size_t t = 0, x = 0;
  while (true) {
    size_t ph = tpl.find('%', t);
    std::string_view literal = tpl.substr(t, ph == std::string_view::npos ? std::string_view::npos : ph - t);
    if (text.substr(x, literal.size()) != literal) return false;
    x += literal.size();
    // After the last placeholder the text must be used up as well; anything left over means that
    // it is not this template.
    if (ph == std::string_view::npos) return x == text.size();
    size_t phEnd = tpl.find('%', ph + 1);
    std::string name(tpl.substr(ph, phEnd - ph + 1));
    t = phEnd + 1;
    size_t next = tpl.find('%', t);
    std::string_view following =
        tpl.substr(t, next == std::string_view::npos ? std::string_view::npos : next - t);
    // The value ends at the first place where the following literal occurs, with no second try
    // further on. If no literal follows, the search matches at once and the value is empty.
    size_t end = text.find(following, x);
    if (end == std::string_view::npos) return false;
    std::string value(text.substr(x, end - x));
    // A placeholder that occurs again must have the same value as before.
    if (fills.count(name) && fills[name] != value) return false;
    fills[name] = value;
    x = end;
  }
}

TEST(ScenePlayer, FixtureScriptsAreTheFilledTemplate) {
  auto tpl = FindTemplate("VBS", 156);
  ASSERT_TRUE(tpl);
  struct Want {
    const char* fixture;
    const char* actions;
    // The largest number of images in one action, not their total: "actions" moves three images,
    // but at most two of them in the same action.
    const char* images;
    const char* frames;
  };
  for (const Want& w : {Want{"actions", "2", "2", "3"}, Want{"background", "1", "1", "2"}}) {
    SCOPED_TRACE(w.fixture);
    // Has to be new for each fixture: a value left from the one before, such as 2 actions against
    // 1, would count as a contradiction and fail the split.
    std::map<std::string, std::string> fills;
    ASSERT_TRUE(SplitByTemplate(*tpl, test::ReadFileBytes(Fixture(w.fixture) + "/VBScript.pvs"), fills));
    EXPECT_EQ(fills["%MaxActionCount%"], w.actions);
    EXPECT_EQ(fills["%MaxImageCount%"], w.images);
    EXPECT_EQ(fills["%MaxFrameCount%"], w.frames);
    EXPECT_EQ(fills["%InitWinWidth%"], "310");
    EXPECT_EQ(fills["%InitWinHeight%"], "230");
  }
  std::map<std::string, std::string> fills;
  ASSERT_TRUE(SplitByTemplate(*tpl, test::ReadFileBytes(Fixture("background") + "/VBScript.pvs"), fills));
  // These are the formulas behind the numbers in the background blocks above. E000001 is 100 wide
  // at left 105, so its centre is 155 of 310 and half its width, 50, is taken off. E000002 ends up
  // 40 above the bottom, 230 - 190. E000007 is 21 high, and its half is taken as 10, which puts
  // the centre at 20. The lines run from low to high ids, against the order in Config.pvs.
  EXPECT_EQ(fills["%BackgroundOnSize%"],
            "\tE000001.left = g_nCurWinWidth * 155 / 310 - 50 \r\n"
            "\tE000002.width = g_nCurWinWidth - 10 \r\n"
            "\tE000002.top = g_nCurWinHeight - 40 \r\n"
            "\tE000006.left = g_nCurWinWidth - 310 \r\n"
            "\tE000006.height = g_nCurWinHeight - 170 \r\n"
            "\tE000007.width = g_nCurWinWidth - 290 \r\n"
            "\tE000007.top = g_nCurWinHeight * 20 / 230 - 10 \r\n");
}

// Slots assigned out of order and twice read back as the last assignment left them, in
// the compact store and in the one for bounds beyond 64 bits of slots.
TEST(ScriptArray, AssignmentsInAnyOrderReadBackTheLastValue) {
  // Bounds are the highest index allowed, so the first array has 4 * 6 * 8 = 192 slots. The second
  // has 65536 four times over and 8, which is 2^67 slots, too many to number with 64 bits.
  for (const std::vector<long long>& bounds :
       {std::vector<long long>{3, 5, 7}, std::vector<long long>{65535, 65535, 65535, 65535, 7}}) {
    const size_t rank = bounds.size();
    CScriptArray a(bounds);
    // Sets the first and last index and leaves those between at 0, so the same assignments fit
    // both ranks.
    auto at = [&](long long x, long long y) {
      std::vector<long long> index(rank, 0);
      index[0] = x;
      index[rank - 1] = y;
      return index;
    };
    ASSERT_TRUE(a.Set(at(2, 7), ScriptValue::Num(1)));
    ASSERT_TRUE(a.Set(at(0, 1), ScriptValue::Num(2)));
    ASSERT_TRUE(a.Set(at(2, 7), ScriptValue::Num(3)));
    ASSERT_TRUE(a.Set(at(3, 0), ScriptValue::Bool(true)));
    EXPECT_EQ(a.Get(at(2, 7))->AsNumber(), 3);
    EXPECT_EQ(a.Get(at(0, 1))->AsNumber(), 2);
    EXPECT_EQ(a.Get(at(3, 0))->kind, ScriptValue::Kind::Boolean);
    // A slot within the bounds that was never assigned reads as Empty; that is not a failed read.
    EXPECT_TRUE(a.Get(at(1, 1))->IsEmpty());
    // A read between assignments sees them all.
    ASSERT_TRUE(a.Set(at(1, 1), ScriptValue::Num(4)));
    EXPECT_EQ(a.Get(at(1, 1))->AsNumber(), 4);
    EXPECT_EQ(a.Get(at(2, 7))->AsNumber(), 3);
    // The last bound is 7, so 8 and 9 are outside: the read gives nothing and the assignment is
    // refused.
    EXPECT_FALSE(a.Get(at(0, 9)));
    EXPECT_FALSE(a.Set(at(0, 8), ScriptValue::Num(5)));
  }
}

TEST(ScriptExpression, LanguageArithmetic) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1 + 2 * 3", 7},        {"(1 + 2) * 3", 9},
      {"10 / 4", 2.5},         {"7 \\ 2", 3},
      {"-7 \\ 2", -3},         {"2.5 \\ 1", 2},
      {"3.5 \\ 1", 4},         {"2 * 3 \\ 4", 1},
      {"-2 * -3", 6},          {"w * 155 / 310 - 50", 105.5},
      {"1 / 0", std::nullopt}, {"5 \\ 0.4", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto tokens = TokenizeScriptLine(c.text);
    ASSERT_TRUE(tokens);
    auto e = CScriptExpression::Parse(*tokens, 0, tokens->size());
    ASSERT_TRUE(e);
    CScriptExpression::EvalError err;
    std::string culprit;
    // Only w has a value, 311, the odd window width used above; any other name would come back
    // Empty.
    auto v = e->Evaluate([](std::string_view n) { return n == "w" ? ScriptValue::Num(311) : ScriptValue{}; },
                         err, culprit);
    EXPECT_EQ(v, c.value);
  }
  // Each of these splits into tokens without trouble and must be refused by the parser. "1 2"
  // makes sure that tokens left over after a complete expression are not ignored.
  for (const char* bad : {"1 +", "(1", "1 2", "* 3"}) {
    auto tokens = TokenizeScriptLine(bad);
    ASSERT_TRUE(tokens);
    EXPECT_FALSE(CScriptExpression::Parse(*tokens, 0, tokens->size())) << bad;
  }
}

// --- the command line

struct Run {
  int status;
  std::string out;
  std::string err;
};

// popen gives one pipe, which carries standard output; standard error goes to a file and is read
// afterwards. The arguments reach the shell as they are, so callers must quote their paths. A
// status of -1 means that the tool did not start or did not exit normally.
Run RunCli(const std::string& args) {
  test::TempDir dir;
  std::string errFile = dir.File("stderr");
  // The language is pinned so that messages do not change with the settings of the machine running
  // the test.
  std::string cmd =
      test::PinLanguage(Language::Chinese) + "\"" + PELIO_CLI_PATH + "\" " + args + " 2>\"" + errFile + "\"";
  Run r{-1, {}, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  // Waits for the tool to end, so the error file is complete when it is read below.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = test::ReadFileBytes(errFile);
  return r;
}

TEST(PlayCommand, PrintsTheSteps) {
  auto r = RunCli("play \"" + Fixture("actions") + "\" --action 1 --window 410x460");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, OnceInLargerWindow());
  EXPECT_EQ(r.err, "");

  // Here the options come before the folder, which must work just as well as after it.
  r = RunCli("play --ticks 0 --action 0 \"" + Fixture("background") + "\"");
  EXPECT_EQ(r.status, 0) << r.err;
  // Entry 4 is BackgroundAtDesignSize, the case with the same fixture, action and limit of 0
  // ticks.
  EXPECT_EQ(r.out, PlayCases()[4].expected);
}

TEST(PlayCommand, FailuresAndBadUsage) {
  const std::string folder = "\"" + Fixture("actions") + "\"";
  struct Case {
    std::string args;
    // 2 for a command line that is not understood, 1 for a proper command whose scene cannot be
    // played.
    int status;
  };
  const std::vector<Case> cases = {
      {"play", 2},
      {"play " + folder, 2},
      {"play " + folder + " --action", 2},
      {"play " + folder + " --action x", 2},
      {"play " + folder + " --action 0 --window 310*230", 2},
      {"play " + folder + " --action 0 --window 310x", 2},
      {"play " + folder + " --action 0 --ticks -1", 2},
      {"play " + folder + " --action 0 --frames 3", 2},
      {"play " + folder + " " + folder + " --action 0", 2},
      {"play " + folder + " --action 2", 1},
      {"play \"" + Fixture("no-such-scene") + "\" --action 0", 1},
      {"play /tmp/Some.PSN --action 0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 1) {
      // rfind with position 0 looks only at the start, so this checks that the message begins with
      // the prefix.
      EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
    }
    // Standard output stays empty on every failure, so a script reading it never gets half a run.
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace pelio
