// What the property pages accept and commit, without a window: cleaned names, bounded
// numbers, the design-size limits, the window-resize rule of the coordinate diagram and
// a container's sound chosen from a file.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ProjectTestSupport.h"
#include "document/PropertyRules.h"
#include "document/UndoManager.h"
#include "env/StringUtil.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "res/Strings.h"
#include "support/SceneBuilder.h"

namespace pelio {
namespace {

// Feeds typed text and chosen values to the functions that check them and change the model. The
// first four tests are tables over plain functions and need no document; the later ones share a
// fixture holding a new project with one action and one image. There a commit is judged by what
// the model reads back and by how many undo steps it added since a baseline. A refused value must
// leave that count alone and an accepted change adds a single step, so edits that only arrange a
// test have to come before the baseline is taken.
TEST(PropertyRulesTest, SceneNamesLoseDotsAtTheEndsAndFolderCharacters) {
  struct Case {
    const char* typed;
    std::optional<std::string> name;
  };
  // Null and the empty string are different results: blank input gives null, while "..." gives an
  // empty name, since something was typed but nothing is left. Outer spaces go before the dots and
  // the ends are not trimmed again, so ". .x. ." loses one dot per side and keeps the spaces
  // inside them.
  const Case cases[] = {
      {"..my.scene..", "my.scene"},
      {"   ", std::nullopt},
      {"", std::nullopt},
      {"...", ""},
      {"  a/b\\c*d:e\"f?g<h>i|j  ", "abcdefghij"},
      {". .x. .", " .x. "},
      {"./.", ""},
      {"场景.一", "场景.一"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanSceneName(c.typed), c.name) << c.typed;
}

TEST(PropertyRulesTest, TheNameEditSwallowsDotsAndFolderCharactersOnly) {
  // The loop runs over the literal's array, which includes the terminating zero; c == 0 lets that
  // one through. The dot is in the set although CleanSceneName keeps an inner dot, as in
  // "my.scene".
  for (char32_t c : U"\"*./:<>?\\|") EXPECT_TRUE(c == 0 || IsSwallowedSceneNameKey(c)) << int(c);
  for (char32_t c : {U'a', U' ', U'-', U'_', U'场', U'(', U'\''})
    EXPECT_FALSE(IsSwallowedSceneNameKey(c)) << int(c);
}

TEST(PropertyRulesTest, NumbersOfEachKindUpToTheCap) {
  struct Case {
    const char* text;
    NumberKind kind;
    std::optional<int> value;
    std::string_view message;
  };
  // The cap is inclusive and applies to the magnitude: 16384 passes, 16385 and -16385 do not.
  // Digits beyond the range of int, such as 3000000000, still count as too large, not as
  // malformed. For malformed text the message follows the kind, so "12a" as Unsigned and "1 2" as
  // Signed are answered differently.
  const Case cases[] = {
      {"310", NumberKind::Unsigned, 310, {}},
      {"  42 ", NumberKind::Unsigned, 42, {}},
      {"+7", NumberKind::Unsigned, 7, {}},
      {"16384", NumberKind::Unsigned, 16384, {}},
      {"16385", NumberKind::Unsigned, std::nullopt, str::PropsNumberTooLarge},
      {"3000000000", NumberKind::Unsigned, std::nullopt, str::PropsNumberTooLarge},
      {"99999999999999999999999", NumberKind::Signed, std::nullopt, str::PropsNumberTooLarge},
      {"-5", NumberKind::Unsigned, std::nullopt, str::PropsNotUnsigned},
      {"-5", NumberKind::Signed, -5, {}},
      {"-16385", NumberKind::Signed, std::nullopt, str::PropsNumberTooLarge},
      {"", NumberKind::Signed, std::nullopt, str::PropsNotInteger},
      {"-", NumberKind::Signed, std::nullopt, str::PropsNotInteger},
      {"12a", NumberKind::Unsigned, std::nullopt, str::PropsNotUnsigned},
      {"1 2", NumberKind::Signed, std::nullopt, str::PropsNotInteger},
      {"0x10", NumberKind::Signed, std::nullopt, str::PropsNotInteger},
  };
  for (const Case& c : cases) {
    const NumberInput in = ParseNumberField(c.text, c.kind, kMaxPageSize);
    EXPECT_EQ(in.value, c.value) << c.text;
    // The too-large text has a place for the limit, so the expected message is built with the cap
    // filled in. An accepted number expects an empty message.
    if (c.message == str::PropsNumberTooLarge)
      EXPECT_EQ(in.message, FillIn(str::PropsNumberTooLarge, "16384")) << c.text;
    else
      EXPECT_EQ(in.message, std::string(c.message)) << c.text;
  }
}

TEST(PropertyRulesTest, TheDiagramFollowsTheWindowByStretchAndAnchor) {
  struct Case {
    WindowFollow follow;
    Rect in;
    int w0, h0, w, h;
    Rect out;
  };
  // Rects are left, top, right, bottom; w0 x h0 is the window before and w x h after. Third row:
  // the width falls by 10 and the height rises by 20, so the rect shifts by -10 and +20. Fourth
  // row: the right edge gains 90, from 150 to 240, while the bottom would be 60 - 130 = -70 and is
  // held at top + 1 = 21. Scaling the last row like the second would divide by zero.
  const Case cases[] = {
      // Anchored left and top: nothing moves.
      {{false, 0, false, 0}, {100, 20, 150, 60}, 310, 230, 620, 460, {100, 20, 150, 60}},
      // The centre keeps its proportion: trunc((100 + 25) x 620 / 310 - 25) = 225.
      {{false, 2, false, 0}, {100, 20, 150, 60}, 310, 230, 620, 230, {225, 20, 275, 60}},
      // Right and bottom anchors keep the far distances.
      {{false, 1, false, 1}, {100, 20, 150, 60}, 310, 230, 300, 250, {90, 40, 140, 80}},
      // Stretch grows the far edge, and never below one pixel.
      {{true, 1, true, 0}, {100, 20, 150, 60}, 310, 230, 400, 100, {100, 20, 240, 21}},
      // A window of no size moves nothing.
      {{false, 2, true, 0}, {100, 20, 150, 60}, 0, 0, 620, 460, {100, 20, 150, 60}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RectInWindow(c.in, c.follow, c.w0, c.h0, c.w, c.h), c.out) << c.out.left << "," << c.out.top;
}

class PropertyCommitTest : public ::testing::Test, public test::DocFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc->NewProject());
    action = doc->GetActionList()->AddAction();
    picture = test::AddPicture(*doc, "pic", 40, 30);
    image = action->AddImage(picture);
    // ChooseContainerSound is given only the document, so the selection decides which container
    // gets the sound.
    doc->SelectObject(action);
    // Comes last, so that nothing done above counts as a new step.
    steps = Steps();
  }
  int Steps() const { return doc->GetUndoManager()->UndoStepCount(); }
  int NewSteps() { return Steps() - steps; }

  CAction* action = nullptr;
  CImageElement* picture = nullptr;
  CSceneImage* image = nullptr;
  int steps = 0;
};

TEST_F(PropertyCommitTest, SceneNameCommitsTheCleanedNameOnly) {
  CSceneInfo& info = *doc->GetSceneInfo();
  const std::string before = info.GetName();
  EXPECT_FALSE(CommitSceneName(info, "   "));
  // CleanSceneName returns an empty name here, not null, so the commit has to refuse that result
  // as well.
  EXPECT_FALSE(CommitSceneName(info, "..."));
  EXPECT_EQ(info.GetName(), before);
  EXPECT_EQ(NewSteps(), 0);
  EXPECT_TRUE(CommitSceneName(info, "..my.scene.."));
  EXPECT_EQ(info.GetName(), "my.scene");
  EXPECT_EQ(NewSteps(), 1);
}

TEST_F(PropertyCommitTest, ImageSizeKeepsThePositionAndRefusesNothingSized) {
  doc->SetDesignOrigin(30, 40);
  // SetRect takes a position that includes the design origin, while GetRect reports one relative
  // to it: 42, 47 reads back as 12, 7. A resize that mixed the two would move the image by 30 and
  // 40.
  image->SetRect(30 + 12, 40 + 7, 40, 30);
  steps = Steps();
  for (auto [w, h] : {std::pair{0, 30}, {40, 0}, {-3, 30}, {kMaxPageSize + 1, 30}})
    EXPECT_FALSE(CommitImageSize(*image, w, h)) << w << "x" << h;
  EXPECT_EQ(NewSteps(), 0);
  EXPECT_TRUE(CommitImageSize(*image, 80, 30));
  EXPECT_EQ(image->GetRect(), (Rect{12, 7, 92, 37}));
  EXPECT_EQ(NewSteps(), 1);
}

TEST_F(PropertyCommitTest, MinimumSizeAtFiftyAndTheDesignAreaGrowsWithIt) {
  CBackground& bg = *doc->GetBackground();
  EXPECT_FALSE(CommitMinSize(bg, 49, 230, 49));
  EXPECT_EQ(bg.GetMinWidth(), 310);
  EXPECT_EQ(NewSteps(), 0);
  EXPECT_TRUE(CommitMinSize(bg, 50, 230, 50));
  EXPECT_EQ(bg.GetMinWidth(), 50);
  doc->SetDesignSize(500, 200);
  steps = Steps();
  // The height of 200 is below the new minimum of 230, and the design area takes the minimum on
  // both sides: the width goes from 500 to 310 and the height from 200 to 230.
  EXPECT_TRUE(CommitMinSize(bg, 310, 230, 230));
  EXPECT_EQ(doc->GetDesignWidth(), 310);
  EXPECT_EQ(doc->GetDesignHeight(), 230);
  EXPECT_EQ(NewSteps(), 1);
  // The minimum and the design size were changed in one step, so a single undo brings both back.
  doc->GetUndoManager()->Undo();
  EXPECT_EQ(doc->GetDesignWidth(), 500);
  EXPECT_EQ(bg.GetMinWidth(), 50);
}

TEST_F(PropertyCommitTest, DesignSizeNotBelowItsMinimum) {
  // The new project's minimum is 310 x 230, so one pixel less on either side is refused, as is one
  // pixel above the page cap.
  EXPECT_FALSE(CommitDesignSize(*doc, 309, 230, true));
  EXPECT_FALSE(CommitDesignSize(*doc, 400, 229, false));
  EXPECT_FALSE(CommitDesignSize(*doc, kMaxPageSize + 1, 230, true));
  EXPECT_EQ(NewSteps(), 0);
  EXPECT_TRUE(CommitDesignSize(*doc, 400, 300, true));
  EXPECT_EQ(doc->GetDesignWidth(), 400);
  EXPECT_EQ(NewSteps(), 1);
}

TEST_F(PropertyCommitTest, ColoursRecordOnlyWhatChanged) {
  CBackground& bg = *doc->GetBackground();
  BackgroundColors colors = ColorsOf(bg);
  CommitColors(bg, colors);
  EXPECT_EQ(NewSteps(), 0);
  // Index 2 is the entry that GetSelfColor reads back.
  colors[2] = 0x123456;
  CommitColors(bg, colors);
  EXPECT_EQ(bg.GetSelfColor(), 0x123456u);
  EXPECT_EQ(NewSteps(), 1);
}

TEST_F(PropertyCommitTest, EditsHoldOffWhileTheActionPlays) {
  EXPECT_FALSE(IsHeldOffByPreview(action));
  action->SetPlaying(true);
  EXPECT_TRUE(IsHeldOffByPreview(action));
  // The image is not playing itself; it is held off through the action that contains it.
  EXPECT_TRUE(IsHeldOffByPreview(image));
  EXPECT_FALSE(IsHeldOffByPreview(doc->GetBackground()));
  EXPECT_FALSE(IsHeldOffByPreview(nullptr));
  action->SetPlaying(false);
  EXPECT_FALSE(IsHeldOffByPreview(image));
}

TEST_F(PropertyCommitTest, ChosenSoundFileBecomesTheContainersSound) {
  const std::string wav = Wav("ring.wav");
  prompt.files = {wav};
  EXPECT_TRUE(ChooseContainerSound(*doc));
  ASSERT_NE(action->GetSound(), nullptr);
  EXPECT_EQ(action->GetSound()->GetFileName(), wav);
  EXPECT_EQ(NewSteps(), 1);
  EXPECT_TRUE(prompt.Messages().empty());
  // The image's container takes it when an image is selected.
  doc->SelectObject(image);
  // One scripted answer that holds no file, which is not the same as an empty list of answers.
  prompt.files = {std::optional<std::string>{}};
  EXPECT_FALSE(ChooseContainerSound(*doc));
  EXPECT_EQ(NewSteps(), 1);
}

TEST_F(PropertyCommitTest, AFileThatIsNoSoundSetsNothing) {
  const std::string jpeg = Jpeg("x.jpg");
  // File only builds the path and nothing is written there, so this one fails for being absent
  // despite its .wav name, while the picture exists but has the wrong content.
  const std::string missing = dir.File("gone.wav");
  // A refused file must not leave an element behind in the library, even if no container uses it.
  const int elements = doc->GetElementsLibrary()->ElementCount();
  for (const std::string& path : {jpeg, missing}) {
    prompt.files = {path};
    EXPECT_FALSE(ChooseContainerSound(*doc)) << path;
    EXPECT_EQ(action->GetSound(), nullptr);
  }
  EXPECT_EQ(prompt.MessageTexts(), (std::vector<std::string>{FillIn(str::InvalidSoundFile, jpeg),
                                                             FillIn(str::InvalidSoundFile, missing)}));
  EXPECT_EQ(doc->GetElementsLibrary()->ElementCount(), elements);
  EXPECT_EQ(NewSteps(), 0);
}

}  // namespace
}  // namespace pelio
