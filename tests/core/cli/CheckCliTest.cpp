// pelioscene-cli check: findings on standard output, the exit status telling whether any
// is an error, the JSON form, and the example project passing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/PelioSceneDoc.h"
#include "env/StringUtil.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/ElementsLibrary.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "support/MediaFixtures.h"
#include "support/SceneBuilder.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::RunCli;

// A slash in the scene name does not stop SaveProject; it is check that reports it. The exact
// comparison also shows that this is the only finding.
TEST(CheckCli, AnErrorIsPrintedAndFails) {
  test::TempDir dir;
  auto doc = test::MakeOpenDoc();
  doc->GetSceneInfo()->AssignName("a/b");
  const std::string project = dir.File("p.psn");
  ASSERT_TRUE(doc->SaveProject(project));
  // Standard error is dropped so that the comparison below covers the findings alone.
  test::CommandResult r = RunCli("check " + Quote(project) + " 2>/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "error: " + FillIn(str::CheckSceneNameBad, "a/b") + "\n");
}

// Builds one finding of each milder kind: the action without content gives a warning, and the
// picture that nothing uses gives a note. Neither is an error, so both forms exit with 0.
TEST(CheckCli, TextAndJsonForms) {
  test::TempDir dir;
  const std::string jpg = dir.File("sky.jpg");
  ASSERT_TRUE(test::WriteJpeg(jpg, 4, 4, {0, 0, 0}));
  auto doc = test::MakeOpenDoc();
  doc->GetSceneInfo()->AssignName("Scene");
  doc->GetElementsLibrary()->Import(jpg);
  doc->GetActionList()->AddAction()->AssignName("empty");
  const std::string project = dir.File("p.psn");
  ASSERT_TRUE(doc->SaveProject(project));

  test::CommandResult text = RunCli("check " + Quote(project) + " 2>/dev/null");
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.output, "warning: " + FillIn(str::CheckActionEmpty, "empty") + "\nnote: " +
                             FillIn(str::CheckUnusedElement, "sky") + "\n");

  test::CommandResult json = RunCli("check " + Quote(project) + " --json 2>/dev/null");
  EXPECT_EQ(json.status, 0);
  // The messages are the same as in the text form and are pasted in unescaped, so this comparison
  // works only while they hold no character that JSON has to escape.
  EXPECT_EQ(json.output, "{\"errors\":0,\"warnings\":1,\"notes\":1,\"findings\":["
                         "{\"severity\":\"warning\",\"object\":\"action\",\"name\":\"empty\",\"message\":\"" +
                             FillIn(str::CheckActionEmpty, "empty") +
                             "\"},"
                             "{\"severity\":\"note\",\"object\":\"element\",\"name\":\"sky\",\"message\":\"" +
                             FillIn(str::CheckUnusedElement, "sky") + "\"}]}\n");
  // Removed only after both runs, since the saved project was made with this picture imported.
  fs::remove(jpg);
}

// No project, two projects, and an unknown option. Status 2 instead of 1 shows that the command
// line is judged before a file is opened.
TEST(CheckCli, BadUsageExitsTwo) {
  for (const char* args : {"check", "check a.psn b.psn", "check a.psn --frobnicate"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunCli(std::string(args) + " 2>&1").status, 2);
  }
}

#ifdef PELIO_MAKE_EXAMPLE_PATH
// Built only when the build defines the path of the program that makes the example.
TEST(CheckCli, TheExampleHasNoErrors) {
  test::TempDir dir;
  const std::string made = dir.File("made");
  // Without the example the check could only fail over a missing project, so the test stops here.
  ASSERT_EQ(std::system((std::string("\"") + PELIO_MAKE_EXAMPLE_PATH + "\" " + Quote(made) + " >/dev/null").c_str()),
            0);
  test::CommandResult r = RunCli("check " + Quote(made + "/Demo.psn") + " 2>&1");
  // Notes are allowed in the example; errors and warnings are not.
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("error:"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("warning:"), std::string::npos) << r.output;
}
#endif

}  // namespace
}  // namespace pelio
