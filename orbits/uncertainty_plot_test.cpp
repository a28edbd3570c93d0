#include "orbits/uncertainty_plot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imagemodel/wcs_solution.h"
#include "tests/test_support.h"

namespace {

// One arcsecond per pixel about (150, 20), north up, east left.
WCSSolution Plate() {
  WCSSolution wcs;
  wcs.kind = 1;
  wcs.CRPIX1 = 100.0;
  wcs.CRPIX2 = 100.0;
  wcs.CRVAL1 = 150.0;
  wcs.CRVAL2 = 20.0;
  wcs.CD1_1 = -1.0 / 3600.0;
  wcs.CD2_2 = 1.0 / 3600.0;
  wcs.ComputeCdInverse();
  return wcs;
}

OrbitRecord At(const WCSSolution& wcs, double x, double y, int kind = kElementsVariant) {
  OrbitRecord r;
  r.elementType = kind;
  const SkyPosition sky = wcs.PixelToSky(x, y);
  r.computedRa = sky.ra;
  r.computedDec = sky.dec;
  return r;
}

TEST(UncertaintySpreadTest, QuartilesAndThresholdByCount) {
  struct Case {
    std::vector<double> distances;
    double q1, median, q3, threshold;
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0},           {{7}, 7, 7, 7, 7},          {{2, 6}, 4, 4, 4, 4},
      {{10, 0, 1}, 0, 1, 10, 31}, {{4, 1, 3, 2}, 2, 3, 4, 9}, {{5, 5, 5, 5, 5}, 5, 5, 5, 5},
  };
  for (const Case& c : cases) {
    const UncertaintySpread s = SpreadOfDistances(c.distances);
    EXPECT_DOUBLE_EQ(s.q1, c.q1) << c.distances.size();
    EXPECT_DOUBLE_EQ(s.median, c.median) << c.distances.size();
    EXPECT_DOUBLE_EQ(s.q3, c.q3) << c.distances.size();
    EXPECT_DOUBLE_EQ(s.threshold, c.threshold) << c.distances.size();
  }
}

TEST(UncertaintyPlotTest, DistancesFromTheFirstVariantAndOneThreshold) {
  const WCSSolution wcs = Plate();
  // A known object between the variants is left out; the first variant is the nominal orbit.
  const std::vector<OrbitRecord> records = {At(wcs, 40, 60, kElementsMpcorb), At(wcs, 50, 70),
                                            At(wcs, 51, 70), At(wcs, 50, 60)};
  const UncertaintyPlot plot = BuildUncertaintyPlot(records, wcs);
  ASSERT_EQ(plot.points.size(), 3u);
  EXPECT_NEAR(plot.nominalX, 50.0, 1e-6);
  EXPECT_NEAR(plot.nominalY, 70.0, 1e-6);
  const double expected[] = {0.0, 1.0, 10.0};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(plot.points[i].distance, expected[i], 1e-6) << i;
    EXPECT_NEAR(plot.points[i].threshold, 31.0, 1e-5) << i;
  }
  EXPECT_NEAR(plot.points[2].x, 50.0, 1e-6);
  EXPECT_NEAR(plot.points[2].y, 60.0, 1e-6);
}

TEST(UncertaintyPlotTest, TwoPointsGiveTheirMeanDistance) {
  const WCSSolution wcs = Plate();
  const std::vector<OrbitRecord> records = {At(wcs, 20, 20), At(wcs, 23, 24)};
  const UncertaintyPlot plot = BuildUncertaintyPlot(records, wcs);
  ASSERT_EQ(plot.points.size(), 2u);
  EXPECT_NEAR(plot.points[1].distance, 5.0, 1e-6);
  EXPECT_NEAR(plot.points[0].threshold, 2.5, 1e-6);
}

TEST(UncertaintyPlotTest, NoVariantLeavesNoPointAndNoNominal) {
  const WCSSolution wcs = Plate();
  const std::vector<OrbitRecord> records = {At(wcs, 20, 20, kElementsNeocp)};
  const UncertaintyPlot plot = BuildUncertaintyPlot(records, wcs);
  EXPECT_TRUE(plot.points.empty());
  EXPECT_EQ(plot.nominalX, 0.0);
  EXPECT_EQ(plot.nominalY, 0.0);
}

TEST(UncertaintyOrbitsPathTest, LabelIsCheckedAndEncoded) {
  struct Case {
    std::string label;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"ZTF0abc", "cgi-bin/showobsorbs.cgi?Obj=ZTF0abc&orb=y"},
      {"C/2024 A1", "cgi-bin/showobsorbs.cgi?Obj=C%2F2024%20A1&orb=y"},
      {"a&orb=n", "cgi-bin/showobsorbs.cgi?Obj=a%26orb%3Dn&orb=y"},
      {"x?y#z", "cgi-bin/showobsorbs.cgi?Obj=x%3Fy%23z&orb=y"},
      {"", std::nullopt},
      {"a\r\nHost: b", std::nullopt},
      {std::string(256, 'A'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UncertaintyOrbitsPath(c.label), c.path) << c.label;
  EXPECT_TRUE(UncertaintyOrbitsPath(std::string(255, 'A')).has_value());
}

TEST(UncertaintyPlotTimeTest, EndsOffsetsAndTimeReference) {
  const PlotFrameTimes frames{1000.4, 60.0, 1600.0, 20.0};
  ObservationTiming start;  // header times mark the start of the exposure
  ObservationTiming clock = start;
  clock.timeOffset = 5.0;
  clock.timeOffsetEnabled = true;
  UncertaintyPlotSettings offset;
  offset.applyOffset = 1;
  offset.offsetDays = 1;
  offset.offsetHours = -1;
  offset.offsetMinutes = 2;
  offset.offsetSeconds = 3;
  UncertaintyPlotSettings ignored = offset;
  ignored.applyOffset = 0;
  struct Case {
    const char* name;
    std::int32_t reference;
    UncertaintyPlotSettings settings;
    ObservationTiming timing;
    bool midExposure;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"beginning", kPlotAtBeginning, {}, start, false, 1030},
      {"end", kPlotAtEnd, {}, start, false, 1610},
      {"midpoint", kPlotAtMidpoint, {}, start, false, 1320},
      {"mid-exposure times", kPlotAtBeginning, {}, start, true, 1000},
      {"clock offset", kPlotAtBeginning, {}, clock, false, 1035},
      {"offset applied", kPlotAtBeginning, offset, start, false, 1030 + 86400 - 3600 + 123},
      {"offset kept, not applied", kPlotAtBeginning, ignored, start, false, 1030},
  };
  for (Case c : cases) {
    c.settings.timeReference = c.reference;
    EXPECT_EQ(UncertaintyPlotTime(c.settings, frames, c.timing, c.midExposure), c.expected)
        << c.name;
  }
}

TEST(UncertaintyPlotTimeTest, ShownAsUtcDateAndTime) {
  EXPECT_EQ(PlotTimeText(1709323262), "2024-03-01 20:01:02");
  EXPECT_EQ(PlotTimeText(0), "1970-01-01 00:00:00");
}

TEST(UncertaintyOffsetTest, ButtonsStepTheNumberTheEditReads) {
  struct Case {
    const char* text;
    int step;
    std::int32_t expected;
  };
  const Case cases[] = {{"abc", 1, 1}, {"7", -1, 6},  {"12", 0, 0},
                        {"-3", 1, -2}, {" 4x", 1, 5}, {"", -1, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(SteppedOffset(c.text, c.step), c.expected) << c.text << " " << c.step;
  EXPECT_EQ(ReadOffsetNumber("+9"), 9);
}

TEST(UncertaintyPlotSettingsTest, RecordLayoutAndFile) {
  varnu::test::ScopedDataDir data;
  UncertaintyPlotSettings loaded;
  EXPECT_FALSE(LoadUncertaintyPlotSettings(loaded));
  EXPECT_EQ(loaded.showPlot, 1);
  UncertaintyPlotSettings s;
  s.showPlot = 0;
  s.timeReference = kPlotAtEnd;
  s.applyOffset = 1;
  s.offsetDays = -2;
  s.offsetHours = 3;
  s.offsetMinutes = -4;
  s.offsetSeconds = 59;
  ASSERT_TRUE(SaveUncertaintyPlotSettings(s));
  const std::vector<unsigned char> bytes =
      varnu::test::ReadFileBytes(data.path() / "settings_uncertainty_plot.dat");
  ASSERT_EQ(bytes.size(), 600u);
  const auto int32At = [&](std::size_t offset) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  };
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(int32At(4), 2);
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(int32At(12), -2);
  EXPECT_EQ(int32At(16), 3);
  EXPECT_EQ(int32At(20), -4);
  EXPECT_EQ(int32At(24), 59);
  ASSERT_TRUE(LoadUncertaintyPlotSettings(loaded));
  EXPECT_EQ(loaded.timeReference, kPlotAtEnd);
  EXPECT_EQ(loaded.offsetSeconds, 59);
  // A short file is not a record: the defaults stay.
  varnu::test::WriteFileBytes(data.path() / "settings_uncertainty_plot.dat",
                              std::vector<unsigned char>(599, 0));
  UncertaintyPlotSettings fresh;
  EXPECT_FALSE(LoadUncertaintyPlotSettings(fresh));
  EXPECT_EQ(fresh.showPlot, 1);
}

}  // namespace
