#include "reports/observation_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astrometry/catalog_test_frame.h"
#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"

namespace {

using CatalogTestFrame = varnu::test::CatalogTestFrameOf<CSkyloomDlg>;

struct LogLine {
  std::string text;
  bool stamped = false;
};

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
  set.main.activeObservatoryFlag = true;
  set.main.observatory.timing.cameraGain = 2.5;
  set.main.SetWindow(&window);

  const ObservationContext context = ObservationContextFrom(set.main, set.main, set.main, set.main);
  ASSERT_TRUE(context.frame);
  EXPECT_EQ(context.frame->width, 600);
  EXPECT_EQ(context.frame->height, 400);
  EXPECT_TRUE(context.frame->solved);
  EXPECT_TRUE(context.frame->mirrored);
  EXPECT_EQ(context.frame->time, 1.7e9);
  EXPECT_NEAR(context.frame->pixelScale, 1.8, 1e-6);
  EXPECT_EQ(context.frame->solution.CRVAL1, 150.0);
  EXPECT_EQ(context.catalogSettings.minimumStarCount, 9);
  EXPECT_EQ(context.CameraGain(), 2.5);
  ASSERT_EQ(context.imageZeroPoints.size(), 1u);
  EXPECT_EQ(context.imageZeroPoints[0].zeroPoint, 22.5);
  EXPECT_EQ(context.imageZeroPoints[0].residual, 0.04);

  context.Log("a line");
  context.ShowInfo("a box");
  ASSERT_EQ(window.lines.size(), 1u);
  EXPECT_EQ(window.lines[0].text, "a line");
  EXPECT_TRUE(window.lines[0].stamped);
  ASSERT_EQ(set.boxes.boxes().size(), 1u);
  EXPECT_EQ(set.boxes.boxes()[0].text, "a box");
  EXPECT_EQ(set.boxes.boxes()[0].caption, "Info");
}

TEST(ObservationContextTest, NoFramesNoObservatory) {
  CatalogTestFrame set(150.0, 20.0);
  set.main.runFrames.clear();
  const ObservationContext context = ObservationContextFrom(set.main, set.main, set.main, set.main);
  EXPECT_FALSE(context.frame);
  EXPECT_FALSE(context.observatory);
  EXPECT_EQ(context.CameraGain(), 1.0);
}

// Measurements take the main dialog's apertures and centroid radius, not the defaults.
TEST(ObservationContextTest, AperturesAndMeasurementRadiusOfTheMainDialog) {
  CatalogTestFrame set(150.0, 20.0);
  set.main.apertureSettings.members[0] = {3.0, 2.0, 15.0, 1.0, 5.0, kEllipticalAperture};
  set.main.apertureSettings.members[1].semiAxisA = 6.0;
  set.main.apertureSettings.comparisonUsesTarget = false;
  set.main.measurementRadius = 5;
  const ObservationContext context = ObservationContextFrom(set.main, set.main, set.main, set.main);
  EXPECT_FALSE(context.aperture.comparisonUsesTarget);
  const ApertureShape& target = context.aperture.members[0];
  EXPECT_EQ(target.semiAxisA, 3.0);
  EXPECT_EQ(target.semiAxisB, 2.0);
  EXPECT_EQ(target.rotation, 15.0);
  EXPECT_EQ(target.annulusGap, 1.0);
  EXPECT_EQ(target.annulusOuter, 5.0);
  EXPECT_EQ(target.shape, kEllipticalAperture);
  EXPECT_EQ(context.aperture.members[1].semiAxisA, 6.0);
  EXPECT_EQ(context.measurementRadius, 5);
}

}  // namespace
