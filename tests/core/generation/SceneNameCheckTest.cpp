/*
 * Checks how a typed scene name is trimmed and judged against a folder of existing scenes. A table
 * of names goes through CheckNewSceneName beside a folder called "Taken"; the other tests fix the
 * message, icon and focus of a refusal, show that only folders count as existing, and list the
 * characters IsSwallowedSceneNameChar picks out.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "generation/SceneNameCheck.h"
#include "res/Strings.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

struct NameCase {
  const char* typed;
  SceneNameVerdict verdict;
  const char* shown;  // the text the edit box shows afterwards
};

// Blanks at both ends and dots at the end are cut before judging, so " Taken.. " becomes "Taken"
// and meets the folder. A leading dot stays and is refused.
TEST(SceneNameCheck, DecidesByTheTypedText) {
  test::TempDir root;
  std::filesystem::create_directory(root.path() / "Taken");
  const NameCase cases[] = {
      {"", SceneNameVerdict::Empty, ""},
      {" \t ", SceneNameVerdict::Empty, ""},
      {"  Spring  ", SceneNameVerdict::Ok, "Spring"},
      {"Spring...", SceneNameVerdict::Ok, "Spring"},
      {"春天.v2", SceneNameVerdict::Ok, "春天.v2"},
      {".hidden", SceneNameVerdict::BadCharacters, ".hidden"},
      {"  .x", SceneNameVerdict::BadCharacters, ".x"},
      {"a:b", SceneNameVerdict::BadCharacters, "a:b"},
      {"a\\b", SceneNameVerdict::BadCharacters, "a\\b"},
      {"a/b", SceneNameVerdict::BadCharacters, "a/b"},
      {"a\"b", SceneNameVerdict::BadCharacters, "a\"b"},
      {"a|b<c>", SceneNameVerdict::BadCharacters, "a|b<c>"},
      {"Taken", SceneNameVerdict::AlreadyExists, "Taken"},
      {" Taken.. ", SceneNameVerdict::AlreadyExists, "Taken"},
  };
  for (const auto& c : cases) {
    SceneNameCheck r = CheckNewSceneName(root.path().string(), c.typed);
    EXPECT_EQ(r.verdict, c.verdict) << c.typed;
    EXPECT_EQ(r.name, c.shown) << c.typed;
    // A message is present exactly when the name is refused.
    EXPECT_EQ(r.message.empty(), c.verdict == SceneNameVerdict::Ok) << c.typed;
  }
}

TEST(SceneNameCheck, ShowsTheMessageWithItsIcon) {
  test::TempDir root;
  std::filesystem::create_directory(root.path() / "Taken");
  auto empty = CheckNewSceneName(root.path().string(), "");
  EXPECT_EQ(empty.message, str::NameCheckEmpty);
  EXPECT_EQ(empty.icon, MsgIcon::Information);
  EXPECT_FALSE(empty.focusEdit);

  auto bad = CheckNewSceneName(root.path().string(), "a*b");
  EXPECT_EQ(bad.message, str::NameCheckBadChars);
  EXPECT_EQ(bad.icon, MsgIcon::None);

  auto taken = CheckNewSceneName(root.path().string(), "Taken");
  EXPECT_EQ(taken.message, str::NameCheckExists);
  EXPECT_EQ(taken.icon, MsgIcon::Information);
  EXPECT_TRUE(taken.focusEdit);
}

TEST(SceneNameCheck, AFileOfThatNameIsNoScene) {
  test::TempDir root;
  // Writes a regular file, which does not take the name.
  root.Write("Plain", "x");
  EXPECT_EQ(CheckNewSceneName(root.path().string(), "Plain").verdict, SceneNameVerdict::Ok);
}

TEST(SceneNameCheck, SwallowsOnlyTheFolderBreakingCharacters) {
  for (char32_t c : {U'"', U'*', U'/', U':', U'<', U'>', U'?', U'\\', U'|'})
    EXPECT_TRUE(IsSwallowedSceneNameChar(c));
  // The full-width asterisk passes; only the ASCII one is picked out.
  for (char32_t c : {U'a', U'.', U' ', U'-', U'空', U'＊'}) EXPECT_FALSE(IsSwallowedSceneNameChar(c));
}

}  // namespace
}  // namespace pelio
