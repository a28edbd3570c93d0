#include "review/observation_panel_texts.h"

#include <gtest/gtest.h>

#include "foundation/time_conversions.h"
#include "reports/obs_record.h"
#include "tests/run_ports_double.h"
#include "tests/test_support.h"
#include "viewer/viewer_info_panels.h"

namespace {

TEST(ObservationPanelTextsTest, MotionTextsReplaceTheLabels) {
  ViewerInfoPanels panels;
  panels.stackLabels.resize(2);
  FormatMotionText(panels, "433", "", "ABC0001", {12.3456, 271.23456});
  EXPECT_TRUE(panels.stackLabels.empty());
  EXPECT_EQ(panels.stackInfoValid, 1);
  EXPECT_EQ(panels.permId, "433");
  EXPECT_EQ(panels.trkSub, "ABC0001");
  EXPECT_EQ(panels.speedText, "12.3\"/min");
  EXPECT_EQ(panels.paText, "271.2 deg");
  FormatMotionText(panels, std::string(120, 'p'), "", "", {});
  EXPECT_EQ(panels.permId.size(), 99u);
  EXPECT_EQ(panels.speedText, "-----");
  EXPECT_EQ(panels.paText, "-----");
}

TEST(ObservationPanelTextsTest, ExposureTextsChangeUnitAtAMinuteAndAnHour) {
  struct Case {
    int count;
    double exposure;
    const char* text;
  };
  const Case cases[] = {
      {3, 19.5, "58.500s (3x19.5s)"},
      {2, 30.0, "1.000m (2x30s)"},
      {59, 60.0, "59.000m (59x60s)"},
      {60, 60.0, "1.000h (60x60s)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExposureLabelText(c.count, c.exposure), c.text);
}

struct Main {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::RunPortsDouble main;
};

ObsRecord Observation() {
  ObsRecord o;
  o.timeFirst = static_cast<double>(MakeTime64Utc(2024, 1, 14, 3, 0, 0));
  o.timeLast = o.timeFirst + 240.0;
  o.exposureFirst = 50.0;
  o.exposureLast = 70.0;
  o.firstIndex = 2;
  o.lastIndex = 6;
  o.mag = 17.26;
  o.band = 101;
  o.x = 10.5;
  o.y = 20.25;
  SetFieldText(o.raText, "10 02 00.30");
  SetFieldText(o.decText, "-12 15 15.0");
  return o;
}

TEST(ObservationPanelTextsTest, ExposureLineIsAppendedWithItsPosition) {
  Main m;
  m.main.starCatalog.settings.valid = true;
  ViewerInfoPanels panels;
  ASSERT_TRUE(FormatExposureText(m.main, m.main, m.main, panels, Observation()));
  ASSERT_EQ(panels.stackLabels.size(), 1u);
  const StackLabel& label = panels.stackLabels[0];
  EXPECT_EQ(label.date, "2024 01 14.12674 ");
  EXPECT_EQ(label.ra, "10 02 00.30");
  EXPECT_EQ(label.dec, "-12 15 15.0");
  EXPECT_EQ(label.magnitude, "17.3 V");
  EXPECT_EQ(label.exposure, "5.000m (5x60s)");
  EXPECT_EQ(label.x, 10.5);
  EXPECT_EQ(label.y, 20.25);
  EXPECT_TRUE(m.boxes.boxes().empty());
}

TEST(ObservationPanelTextsTest, InvalidCatalogSettingsAddNothing) {
  Main m;
  ViewerInfoPanels panels;
  EXPECT_FALSE(FormatExposureText(m.main, m.main, m.main, panels, Observation()));
  EXPECT_TRUE(panels.stackLabels.empty());
  ASSERT_EQ(m.boxes.boxes().size(), 1u);
  EXPECT_EQ(m.boxes.boxes()[0].text,
            "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");
}

}  // namespace
