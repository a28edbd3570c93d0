#include "review/track_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/sexagesimal_text.h"
#include "tests/astropy_sky_text.h"
#include "tests/python_oracle.h"
#include "tests/simple_plate.h"

namespace {

TrackRecord Track(int x, int y, TrackMotion m) {
  TrackRecord t;
  t.X = x;
  t.Y = y;
  t.RateX = m.vx0;
  t.RateY = m.vy0;
  t.RateXEnd = m.vx1;
  t.RateYEnd = m.vy1;
  return t;
}

std::vector<FrameTime> Frames(std::vector<double> times) {
  std::vector<FrameTime> frames;
  for (double t : times) frames.push_back({1.7e9 + t, 30.0});
  return frames;
}

TEST(TrackPositionsTest, RowsFollowTheMotionThatChangesWithTime) {
  constexpr double kNone = 1e9;
  struct Case {
    const char* name;
    TrackMotion motion;
    std::vector<double> times;
    std::vector<std::pair<int, int>> expected;
  };
  for (const Case& c : {
           Case{"no motion",
                {kNone, kNone, kNone, kNone},
                {0, 60, 120},
                {{50, 40}, {50, 40}, {50, 40}}},
           Case{"one image", {10, 10, 10, 10}, {0}, {{50, 40}}},
           Case{"rates never set", {0, 0, 0, 0}, {0, 60}, {{50, 40}, {50, 40}}},
           // 10 s/px in x throughout; y from -20 to -40 s/px over 120 s: at 60 s, -30 s/px.
           Case{"steady x, slowing y",
                {10, -20, 10, -40},
                {0, 60, 120},
                {{50, 40}, {56, 38}, {62, 37}}},
           // x from 10 to 20 s/px: at 60 s 15 s/px gives 4 pixels.
           Case{"slowing x", {10, kNone, 20, kNone}, {0, 60, 120}, {{50, 40}, {54, 40}, {56, 40}}},
       }) {
    SCOPED_TRACE(c.name);
    const std::vector<FrameTime> frames = Frames(c.times);
    const auto rows = TrackPositionRows(Track(50, 40, c.motion), frames, nullptr, {});
    ASSERT_EQ(rows.size(), c.expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].x, c.expected[i].first) << i;
      EXPECT_EQ(rows[i].y, c.expected[i].second) << i;
      EXPECT_EQ(rows[i].ra, "---");
      EXPECT_EQ(rows[i].dec, "---");
      EXPECT_DOUBLE_EQ(rows[i].totalMinutes, c.times[i] / 60.0);
      EXPECT_DOUBLE_EQ(rows[i].deltaMinutes, i == 0 ? 0.0 : (c.times[i] - c.times[i - 1]) / 60.0);
    }
    const FramePixel last = TrackPositionAtLastImage(Track(50, 40, c.motion),
                                                     frames.front().obsTime, frames.back().obsTime);
    EXPECT_EQ(last.x, c.expected.back().first);
    EXPECT_EQ(last.y, c.expected.back().second);
  }
}

TEST(TrackPositionsTest, SkyColumnsGiveTheSkyOfEachRowsPixel) {
  // One arcsecond per pixel with CRVAL at the corner of pixel (50, 40); 36 pixels north in 60 s.
  const WCSSolution plate = varnu::test::SimplePlate(50.0, 40.0, 10.0, 20.0);
  const auto rows = TrackPositionRows(Track(50, 40, {1e9, 60.0 / 36, 1e9, 60.0 / 36}),
                                      Frames({0, 60}), &plate, {});
  std::vector<std::string> args;
  std::string ours;
  for (const TrackPositionRow& row : rows) {
    ours += row.ra + ", " + row.dec + "\n";
    args.insert(args.end(), {std::to_string(row.x), std::to_string(row.y)});
  }
  const auto theirs =
      varnu::test::PythonOutput(varnu::test::kSkyTextImports + "\nfrom astropy.wcs import WCS",
                                varnu::test::kSkyTextScript + R"(
wcs = WCS(naxis=2)
wcs.wcs.ctype = ['RA---TAN', 'DEC--TAN']
wcs.wcs.crpix = [50.5, 40.5]
wcs.wcs.crval = [10.0, 20.0]
wcs.wcs.cd = [[-1 / 3600.0, 0.0], [0.0, 1 / 3600.0]]
v = sys.argv[1:]
for i in range(0, len(v), 2):
    sky = wcs.pixel_to_world(int(v[i]), int(v[i + 1]))
    print(sexagesimal(sky.ra.deg, sky.dec.deg))
)",
                                args);
  if (!theirs) GTEST_SKIP() << "python3-astropy is not installed";
  EXPECT_EQ(ours, *theirs);
}

TEST(TrackPositionsTest, RefinedTracksUseTheirRefinedFit) {
  TrackRecord t = Track(50, 40, {10, 10, 10, 10});
  t.refined = 1;
  t.refinedX = 70;
  t.refinedY = 20;
  t.refinedRateX = t.refinedRateXEnd = -30;
  t.refinedRateY = t.refinedRateYEnd = 1e9;
  const auto rows = TrackPositionRows(t, Frames({0, 90}), nullptr, {});
  EXPECT_EQ(rows[1].x, 67);
  EXPECT_EQ(rows[1].y, 20);
}

TEST(TrackPositionsTest, HalvesRoundAwayFromZero) {
  for (auto [v, n] :
       std::vector<std::pair<double, int>>{{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-0.4, 0}})
    EXPECT_EQ(NearestInteger(v), n) << v;
}

TEST(TrackPositionsTest, SkyTextsRoundAndCarry) {
  EXPECT_EQ(FormatSexagesimal(359.99999, true, false, false), "00 00 00.00");
  EXPECT_EQ(FormatSexagesimal(-15.0, true, false, false), "23 00 00.00");
  EXPECT_EQ(FormatSexagesimal(150.123456, true, false, false), "10 00 29.63");
  EXPECT_EQ(FormatSexagesimal(-0.5, false, false, false), "-00 30 00.0");
  EXPECT_EQ(FormatSexagesimal(0.0, false, false, false), "+00 00 00.0");
  EXPECT_EQ(FormatSexagesimal(20.99999, false, false, false), "+21 00 00.0");
}

TEST(TrackPositionsTest, MiddleOfASelectionMovesBackAlongTheMotion) {
  const std::vector<FrameTime> slots = {{0, 30}, {60, 30}, {120, 30}, {180, 30}};
  // Images 1 to 3: mid-exposures 75 and 195, so the middle is 60 s after image 1.
  const FramePixel moved = MidSelectionPosition({10, -20, 10, -20}, slots, 1, 3, 100, 200);
  EXPECT_EQ(moved.x, 106);
  EXPECT_EQ(moved.y, 197);
  const FramePixel still = MidSelectionPosition({0, -20, 0, -20}, slots, 1, 3, 100, 200);
  EXPECT_EQ(still.x, 100);
  EXPECT_EQ(still.y, 200);
}

}  // namespace
