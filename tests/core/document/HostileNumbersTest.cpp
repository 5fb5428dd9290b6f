// Numbers in a project file past what the arithmetic holds: they are clamped as they are
// read, and placing a picture on any design size stays free of overflow.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "document/PelioSceneDoc.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "support/FakePrompt.h"
#include "support/MediaFixtures.h"
#include "support/SceneBuilder.h"
#include "support/TempDir.h"

namespace pelio {
namespace {

// Feeds extreme numbers to the document by two routes. The first test writes a project file for
// each row of a table, opens it in a fresh document and compares the clamped results, where kMax
// (16777216) bounds both sizes and positions. The second sets the design size directly, without a
// file, and checks where a new picture lands.
constexpr int kMax = 1 << 24;

struct NumberCase {
  const char* designWidth;
  const char* imageWidth;
  const char* left;
  int wantDesignWidth, wantImageWidth, wantLeft;
};

TEST(HostileNumbers, AreClampedAsTheyAreRead) {
  // The second row would look plausible if it wrapped in 32 bits: 4294967297 would become 1 and
  // -2147483649 would become 2147483647. The twenty nines do not fit in 64 bits either. Positions
  // may go down to -kMax, while sizes stop at 1.
  const NumberCase cases[] = {
      {"310", "20", "5", 310, 20, 5},
      {"2147483648", "4294967297", "-2147483649", kMax, kMax, -kMax},
      {"99999999999999999999", "-7", "99999999999999999999", kMax, 1, kMax},
      // Sizes read as at least 1, as every edit keeps them.
      {"-5", "0", "  +12", 1, 1, 12},
  };
  test::TempDir dir;
  // The picture is 4 x 4, a width that no row expects, so a passing width must come from the
  // file's Width attribute.
  const std::string jpg = dir.File("p.jpg");
  ASSERT_TRUE(test::WriteJpeg(jpg, 4, 4, {1, 2, 3}));
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.designWidth);
    const std::string path = dir.Write(
        "n.psn",
        std::string("<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"S\">\r\n<Designer Width=\"") +
            c.designWidth + "\" Height=\"230\"/>\r\n<ElementsLibrary><Element0 FileName=\"" + jpg +
            "\"/></ElementsLibrary>\r\n<Background><Image0 FileName=\"" + jpg + "\" Width=\"" + c.imageWidth +
            "\"><Frame0 Time=\"0\" Left=\"" + c.left +
            "\"/></Image0></Background>\r\n<ActionList/>\r\n</Scene>\r\n");
    CPelioSceneDoc doc;
    test::FakePrompt prompt;
    doc.SetUserPrompt(&prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetDesignWidth(), c.wantDesignWidth);
    const CSceneImage* image = doc.GetBackground()->ImageAt(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), c.wantImageWidth);
    EXPECT_EQ(image->GetCurrentState().GetLeft(), c.wantLeft);
  }
}

TEST(HostileNumbers, PlacingAPictureOnAnyDesignSizeCentresIt) {
  for (int designWidth : {INT_MIN, -1, 0, 310, INT_MAX}) {
    SCOPED_TRACE(designWidth);
    auto doc = test::MakeOpenDoc();
    // The width is kept as given, even when negative: -1 must give (-1 - 10) / 2 = -5, rounded
    // towards zero. For INT_MIN the subtraction alone leaves the range of int, hence the wider
    // type in the expected value.
    doc->AssignDesignSize(designWidth, 230);
    CSceneImage* image = doc->GetActionList()->AddAction()->AddImage(test::AddPicture(*doc, "p", 10, 10));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetCurrentState().GetLeft(),
              static_cast<int>((static_cast<long long>(designWidth) - 10) / 2));
  }
}

}  // namespace
}  // namespace pelio
