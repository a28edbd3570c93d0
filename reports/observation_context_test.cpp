#include "reports/observation_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astrometry/catalog_test_frame.h"
#include "shell/main_window_port.h"

namespace {

using varnu::test::CatalogTestFrame;

struct LogLine {
  std::string text;
  bool stamped = false;
};

// Overrides the window port with empty bodies except for the progress log, which it reports as
// present and whose lines it keeps in order of arrival.
class LogWindow : public MainWindowPort {
 public:
  platform::WindowHandle Handle() const override { return {}; }
  bool HasProgressLog() const override { return true; }
  void CloseProgressLog() override {}
  void ShowProgressLogLine(std::string_view text, bool stamped, bool) override {
    lines.push_back({std::string(text), stamped});
  }
  void BringProgressLogToFront() override {}
  void RelayoutNavigationBar() override {}
  void ShowActiveObservatory() override {}
  std::vector<LogLine> lines;
};

TEST(ObservationContextTest, FilledFromTheMainDialogAndItsFirstFrame) {
  LogWindow window;  // outlives the main dialog
  CatalogTestFrame set(150.0, 20.0, 600, 400, 0.0005);
  ImgFrame& first = *set.main.FirstFrame();
  first.UpdatePlateGeometry();
  first.SetObsTime(1.7e9);
  first.zeroPoint = 22.5;
  first.zeroPointSpread = 0.04;
  set.main.starCatalog.settings.valid = true;
  set.main.starCatalog.settings.minimumStarCount = 9;
  // The gain below is read only through the active observatory; with none, CameraGain() would give
  // 1.0 instead of 2.5.
  set.main.activeObservatoryFlag = true;
  set.main.observatory.timing.cameraGain = 2.5;
  set.main.SetWindow(&window);

  const ObservationContext context = ObservationContextFrom(set.main);
  ASSERT_TRUE(context.frame);
  EXPECT_EQ(context.frame->width, 600);
  EXPECT_EQ(context.frame->height, 400);
  EXPECT_TRUE(context.frame->solved);
  EXPECT_TRUE(context.frame->mirrored);
  EXPECT_EQ(context.frame->time, 1.7e9);
  // 0.0005 degrees per pixel times 3600 is 1.8 arcseconds per pixel.
  EXPECT_NEAR(context.frame->pixelScale, 1.8, 1e-6);
  EXPECT_EQ(context.frame->solution.CRVAL1, 150.0);
  EXPECT_EQ(context.catalogSettings.minimumStarCount, 9);
  EXPECT_EQ(context.CameraGain(), 2.5);
  ASSERT_EQ(context.imageZeroPoints.size(), 1u);
  EXPECT_EQ(context.imageZeroPoints[0].zeroPoint, 22.5);
  // The frame's zeroPointSpread arrives under the name residual.
  EXPECT_EQ(context.imageZeroPoints[0].residual, 0.04);

  context.Log("a line");
  context.ShowInfo("a box");
  // One line after both calls shows that ShowInfo() does not also write to the log.
  ASSERT_EQ(window.lines.size(), 1u);
  EXPECT_EQ(window.lines[0].text, "a line");
  EXPECT_TRUE(window.lines[0].stamped);
  ASSERT_EQ(set.boxes.boxes().size(), 1u);
  EXPECT_EQ(set.boxes.boxes()[0].text, "a box");
  EXPECT_EQ(set.boxes.boxes()[0].caption, "Info");
}

TEST(ObservationContextTest, NoFramesNoObservatory) {
  CatalogTestFrame set(150.0, 20.0);
  // An empty frame list makes the reference frame absent, rather than present with zero sizes.
  set.main.runFrames.clear();
  const ObservationContext context = ObservationContextFrom(set.main);
  EXPECT_FALSE(context.frame);
  EXPECT_FALSE(context.observatory);
  EXPECT_EQ(context.CameraGain(), 1.0);
}

// The main dialog keeps no aperture settings yet: observations use the default apertures.
TEST(ObservationContextTest, DefaultApertures) {
  CatalogTestFrame set(150.0, 20.0);
  const ObservationContext context = ObservationContextFrom(set.main);
  EXPECT_TRUE(context.aperture.comparisonUsesTarget);
  // Every member of the aperture set is checked, so a default changed for just one of them fails
  // here.
  for (const ApertureShape& member : context.aperture.members) {
    EXPECT_EQ(member.semiAxisA, 4.0);
    EXPECT_EQ(member.semiAxisB, 4.0);
    EXPECT_EQ(member.rotation, 0.0);
    EXPECT_EQ(member.annulusGap, 2.0);
    EXPECT_EQ(member.annulusOuter, 9.0);
    EXPECT_EQ(member.shape, kCircularAperture);
  }
}

}  // namespace
