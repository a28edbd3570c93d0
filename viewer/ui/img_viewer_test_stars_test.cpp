// The viewer's "test stars" button: its refusals and the accuracy test on the frame shown.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/ui/two_frame_star_field.h"
#include "reports/accuracy_check.h"
#include "foundation/printf_text.h"
#include "reports/accuracy_check.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using varnu::test::TwoFrameStarField;

constexpr int kTestStarsButton = 1049;

struct TestStarsViewer {
  TwoFrameStarField field;
  CImgViewerDlg viewer{&field.main, nullptr};

  TestStarsViewer() { EXPECT_TRUE(viewer.Create()); }
  std::filesystem::path StarsFile() const { return field.dir.path() / "test_astrometry.csv"; }
};

TEST(ImgViewerTestStarsUiTest, RefusesInTheOrderOfItsChecks) {
  struct Case {
    const char* text;
    std::function<void(TestStarsViewer&)> prepare;
  };
  const Case cases[] = {
      {"Star catalog has not been loaded",
       [](TestStarsViewer& t) {
         t.field.main.runFrames.clear();
         t.field.main.starCatalog.Clear();
       }},
      {"Reference image is NULL", [](TestStarsViewer& t) { t.field.main.runFrames.clear(); }},
      {"Selected image is NULL",
       [](TestStarsViewer& t) {
         t.viewer.firstIndex = 2;
         t.viewer.layers.blinking = true;
       }},
      {"Observations must be made from normal (non-animating) stacks",
       [](TestStarsViewer& t) { t.viewer.layers.blinking = true; }},
  };
  for (const Case& c : cases) {
    TestStarsViewer t;
    c.prepare(t);
    t.viewer.SendCommand(kTestStarsButton);
    ASSERT_EQ(t.field.boxes.boxes().size(), 1u) << c.text;
    EXPECT_EQ(t.field.boxes.boxes()[0].text, c.text);
    EXPECT_EQ(t.field.boxes.boxes()[0].caption, "Error");
    EXPECT_FALSE(t.field.main.accuracyTest->InProgress());
    EXPECT_FALSE(std::filesystem::exists(t.StarsFile())) << c.text;
  }
}

// Frame 2 holds the stars at the fluxes of their catalog magnitudes, frame 1 in reverse order:
// the measured magnitudes meet the catalog's only on frame 2 with the catalog's zero point.
TEST(ImgViewerTestStarsUiTest, TestsTheShownFrameThroughTheObservationEngine) {
  TestStarsViewer t;
  t.viewer.ShowFrame(1);
  t.viewer.SendCommand(kTestStarsButton);
  t.field.main.accuracyTest->Wait();
  const int stars = TwoFrameStarField::stars;
  const auto& boxes = t.field.boxes.boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, PrintfText("listTestStars.size()=%i", stars));
  EXPECT_EQ(boxes[1].text, PrintfText("listTestStars_Final.size()=%i", stars));
  std::ifstream in(t.StarsFile());
  std::string line;
  std::getline(in, line);
  int rows = 0;
  for (; std::getline(in, line); ++rows) {
    std::vector<double> v;
    std::stringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) v.push_back(std::stod(f));
    ASSERT_EQ(v.size(), 15u);
    EXPECT_GT(v[2], 0.0) << line;             // SNR_CCD
    EXPECT_NEAR(v[13], v[12], 0.05) << line;  // CalcMag, RefMag
    EXPECT_LT(v[14], 0.3) << line;            // MaxRes
  }
  EXPECT_EQ(rows, stars);
}

}  // namespace
