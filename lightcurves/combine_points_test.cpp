/*
 * Checks how points are cut into batches and what a mean point carries: its entries, time,
 * magnitude, error, set and highlight. Points are placed by minutes after one Julian Date, so the
 * gaps in the tables read directly against the limit of 8 minutes.
 */
#include "lightcurves/combine_points.h"

#include <gtest/gtest.h>

namespace {

LightcurvePoint At(double minutes, double mag, std::int32_t index, PhotoEntry* entry = nullptr) {
  LightcurvePoint p;
  p.time = 2458786.5 + minutes / 1440.0;
  p.magnitude = mag;
  p.magnitudeError = 0.02;
  p.legendIndex = index;
  if (entry) p.entries = {entry};
  return p;
}

// With three samples at most, five close points split into 3 and 2. A gap equal to the limit
// doesn't split, a larger one does, and the count starts afresh after a gap: 20, 21, 22 fill a
// batch and 23 is left alone.
TEST(CombineLightcurvePointsTest, BatchesCloseBySampleCountAndGap) {
  const struct {
    const char* name;
    std::vector<double> minutes;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"five one minute apart", {0, 1, 2, 3, 4}, {3, 2}},
      {"8.0 minutes apart", {0, 8.0}, {2}},
      {"8.1 minutes apart", {0, 8.1}, {1, 1}},
      {"gap splits a batch", {0, 1, 20, 21, 22, 23}, {2, 3, 1}},
  };
  for (const auto& c : cases) {
    // Sized up front, so the addresses stored in the points stay valid.
    std::vector<PhotoEntry> entries(c.minutes.size());
    LightcurvePointList points;
    for (std::size_t i = 0; i < c.minutes.size(); ++i)
      points.push_back(At(c.minutes[i], 14.0 + 0.1 * i, 7, &entries[i]));
    CombineLightcurvePoints(points, 3, 8.0);
    ASSERT_EQ(points.size(), c.sizes.size()) << c.name;
    std::size_t first = 0;
    for (std::size_t b = 0; b < points.size(); ++b) {
      ASSERT_EQ(points[b].entries.size(), c.sizes[b]) << c.name;
      double t = 0, m = 0;
      for (std::size_t k = 0; k < c.sizes[b]; ++k) {
        // Pointer equality shows that entries are carried over in time order, none lost or
        // repeated.
        EXPECT_EQ(points[b].entries[k], &entries[first + k]) << c.name;
        t += 2458786.5 + c.minutes[first + k] / 1440.0;
        m += 14.0 + 0.1 * (first + k);
      }
      // Doubles near 2458786 are about 5e-10 apart, so this allows roughly two steps.
      EXPECT_NEAR(points[b].time, t / c.sizes[b], 1e-9) << c.name;
      EXPECT_NEAR(points[b].magnitude, m / c.sizes[b], 1e-12) << c.name;
      // The mean error, not divided by the square root of the count.
      EXPECT_NEAR(points[b].magnitudeError, 0.02, 1e-15) << c.name;
      first += c.sizes[b];
    }
  }
}

TEST(CombineLightcurvePointsTest, GroupsStayApartInAscendingIndexOrder) {
  PhotoSet setA(1), setB(2);
  // Index 9 comes first in the list and its minutes are out of order (3, 1, 2), so both the group
  // order and the time sort are put to work.
  LightcurvePointList points = {At(3, 15.0, 9), At(0, 14.0, 4), At(1, 15.2, 9), At(1, 14.2, 4),
                                At(2, 15.4, 9)};
  points[0].set = points[2].set = points[4].set = &setB;
  points[1].set = points[3].set = &setA;
  points[0].highlighted = 1;
  CombineLightcurvePoints(points, 5, 8.0);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].legendIndex, 4);
  EXPECT_NEAR(points[0].magnitude, 14.1, 1e-12);
  EXPECT_EQ(points[0].set, &setA);
  EXPECT_EQ(points[1].legendIndex, 9);
  EXPECT_NEAR(points[1].magnitude, 15.2, 1e-12);
  EXPECT_NEAR(points[1].time, 2458786.5 + 2.0 / 1440.0, 1e-9);
  EXPECT_EQ(points[1].highlighted, 0);
  // The last member by time is the minute-3 point.
  EXPECT_EQ(points[1].set, &setB);
}

}  // namespace
