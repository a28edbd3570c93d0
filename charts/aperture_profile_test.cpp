#include "charts/aperture_profile.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(ApertureProfileTest, UnitAndFormatGiveTheAxisTitle) {
  const struct {
    int flag, unit;
    const char *title, *format;
  } cases[] = {{1, 100, "Radius (px)", "%.0f"},     {0, 100, "Diameter (px)", "%.0f"},
               {1, 101, "Radius (arcmin)", "%.2f"}, {0, 101, "Diameter (arcmin)", "%.2f"},
               {1, 102, "Radius (km)", "%.0f"},     {0, 7, "Diameter (km)", "%.0f"}};
  for (const auto& c : cases) {
    ApertureProfileData d;
    AddApertureProfilePoint(d, c.flag, c.unit, 3, 12, 900);
    EXPECT_EQ(d.xTitle, c.title);
    EXPECT_EQ(d.xFormat, c.format);
  }
}

TEST(ApertureProfileTest, RangesAndMagnitudeStep) {
  ApertureProfileData d;
  AddApertureProfilePoint(d, 1, 100, 3, 14.0, 800);
  EXPECT_EQ(d.mMin, 14.0);
  EXPECT_EQ(d.magnitudeStep, 0.5);
  AddApertureProfilePoint(d, 1, 100, 4, 8.5, 1200);
  EXPECT_EQ(d.mMin, 8.5);
  EXPECT_EQ(d.mMax, 14.0);
  EXPECT_EQ(d.magnitudeStep, 1.0);
  AddApertureProfilePoint(d, 1, 100, 5, 2.0, 3e6);
  EXPECT_EQ(d.magnitudeStep, 2.0);
  EXPECT_TRUE(d.afrhoPlain);
  EXPECT_EQ(d.aMin, 800);
  EXPECT_EQ(d.xMin, 0.0);
  EXPECT_GT(d.xMax, 5.0);
}

// The axis spans every point from 0 and ticks on whole steps of its unit.
TEST(ApertureProfileTest, XAxisCoversThePointsInWholeSteps) {
  struct Case {
    int unit;
    double first, last, by, xMax, step;
  };
  const Case cases[] = {
      {100, 3.0, 12.0, 0.5, 13.0, 1.0},                 // the growth curve's 19 radii
      {100, 3.0, 40.0, 1.0, 45.0, 5.0},                 // span 37
      {101, 0.1, 0.6, 0.05, 0.75, 0.25},                // arcmin
      {102, 3000.0, 30000.0, 1500.0, 32000.0, 2000.0},  // km
  };
  for (const Case& c : cases) {
    ApertureProfileData d;
    for (double x = c.first; x <= c.last + 1e-9; x += c.by)
      AddApertureProfilePoint(d, 1, c.unit, x, 12, 900);
    EXPECT_EQ(d.xMin, 0.0) << c.last;
    EXPECT_NEAR(d.xMax, c.xMax, 1e-9) << c.last;
    EXPECT_EQ(d.xStep, c.step) << c.last;
    const std::vector<double> ticks = ApertureProfileXTicks(d);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), 0.0);
    EXPECT_NEAR(ticks.back(), c.xMax, 1e-9) << c.last;
    for (std::size_t k = 1; k < ticks.size(); ++k)
      EXPECT_NEAR(ticks[k] - ticks[k - 1], c.step, 1e-9);
  }
}

TEST(ApertureProfileTest, PressSnapsToTheNearestDotAndReadsOut) {
  ApertureProfileData d;
  AddApertureProfilePoint(d, 1, 101, 0.5, 12.25, 1500);
  AddApertureProfilePoint(d, 1, 101, 1.0, 11.5, 1800);
  // Pixels: magnitude dots at (x * 100, magnitude * 10), Af(rho) dots at (x * 100, afrho / 10).
  const auto at = [](const ApertureProfilePoint& p) {
    const int x = static_cast<int>(p.x * 100);
    return std::array<int, 4>{x, static_cast<int>(p.magnitude * 10), x,
                              static_cast<int>(p.afrho / 10)};
  };
  ProfileSnap snap = SnapApertureProfile(d, 98, 118, at);
  ASSERT_TRUE(snap.snapped);
  EXPECT_TRUE(snap.magnitude);
  EXPECT_TRUE(d.points[1].magnitudeMarked);
  EXPECT_EQ(ApertureProfileReadout(d, snap, 0, 0, 0), "Radius=1.00 arcmin\r\n   Mag=11.50");
  snap = SnapApertureProfile(d, 52, 148, at);
  ASSERT_TRUE(snap.snapped);
  EXPECT_FALSE(snap.magnitude);
  EXPECT_FALSE(d.points[1].magnitudeMarked);
  EXPECT_TRUE(d.points[0].afrhoMarked);
  EXPECT_EQ(ApertureProfileReadout(d, snap, 0, 0, 0), "Radius=0.50 arcmin\r\n Afrho=1500 cm");
  snap = SnapApertureProfile(d, 300, 300, at);
  EXPECT_FALSE(snap.snapped);
  EXPECT_EQ(ApertureProfileReadout(d, snap, 0.75, 12.0, 1600.4),
            "Radius=0.75 arcmin\r\n   Mag=12.00\r\n Afrho=1600 cm");
  ApertureProfileData px;
  AddApertureProfilePoint(px, 0, 100, 6, 12, 900);
  EXPECT_EQ(ApertureProfileReadout(px, {}, 6.4, 12, 900),
            "Diameter=6 px\r\n   Mag=12.00\r\n Afrho=900 cm");
}

TEST(ApertureProfileTest, MagnitudeTicksAreWholeStepsOfTheScale) {
  struct Case {
    double mMin, mMax, lower, upper, step;
    std::size_t ticks;
  };
  const Case cases[] = {
      {12.37, 14.81, 12, 15, 0.5, 7},  // 12.0, 12.5 ... 15.0
      {8.5, 14.2, 8, 15, 1.0, 8},     {2.3, 13.9, 2, 14, 2.0, 7},
      {-1.5, 3.2, -2, 4, 0.5, 13},    {14.0, 14.0, 14, 15, 0.5, 3},
  };
  for (const Case& c : cases) {
    ApertureProfileData d;
    AddApertureProfilePoint(d, 1, 100, 3, c.mMin, 800);
    AddApertureProfilePoint(d, 1, 100, 4, c.mMax, 900);
    const ProfileMagnitudeScale s = ApertureProfileMagnitudeScale(d);
    EXPECT_EQ(s.lower, c.lower) << c.mMin;
    EXPECT_EQ(s.upper, c.upper) << c.mMin;
    EXPECT_EQ(s.step, c.step) << c.mMin;
    ASSERT_EQ(s.ticks.size(), c.ticks) << c.mMin;
    for (double v : s.ticks) EXPECT_NEAR(std::fmod(v - c.lower, c.step), 0.0, 1e-9) << v;
    EXPECT_DOUBLE_EQ(s.ticks.back(), c.upper);
  }
}

}  // namespace
