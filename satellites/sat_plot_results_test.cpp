#include "satellites/sat_plot_results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time_conversions.h"

namespace {

SatEntry Entry(const char* name, int samples, int orbitFrom = 1000) {
  SatEntry e;
  e.name = name;
  for (int i = 0; i < samples; ++i) {
    SatTrackPoint p;
    p.x = 7000.0f;
    p.z = static_cast<float>(i);
    p.ra = static_cast<float>(i);
    p.shadow = i % 2;
    p.orbit = i >= orbitFrom ? 1 : 0;
    e.track.push_back(p);
  }
  return e;
}

std::vector<double> Times(int n, double step) {
  std::vector<double> t;
  for (int i = 0; i < n; ++i) t.push_back(MakeTime64Utc(2024, 3, 1, 0, 0, 0) + i * step);
  return t;
}

TEST(SatPlotResults, EachEntryBecomesATrackUpToTheDuration) {
  const std::vector<SatEntry> entries = {Entry("SAT A\r\n", 10), Entry("SAT B\n", 10),
                                         Entry("EMPTY", 0)};
  const auto times = Times(10, 600);  // start index 6 = one hour in
  PlotSatTracks tracks;
  const PlotResultSummary s = BuildPlotTracks(entries, times, 6, 20, tracks);
  ASSERT_EQ(tracks.tracks().size(), 2u);  // the entry without points is not shown
  EXPECT_EQ(tracks.tracks()[0].name, "SAT A");
  EXPECT_EQ(tracks.tracks()[1].name, "SAT B");
  // Start sample 6 plus 20 minutes: samples 0..8 are kept.
  ASSERT_EQ(tracks.tracks()[0].points.size(), 9u);
  EXPECT_TRUE(tracks.tracks()[0].points[6].current);
  EXPECT_EQ(tracks.tracks()[0].baseTime, times[6]);
  EXPECT_TRUE(tracks.tracks()[0].points[1].inShadow);
  EXPECT_TRUE(s.reachedStart);
  EXPECT_EQ(s.sunTime, times[6]);
  EXPECT_EQ(s.longestSpan, 8 * 600.0);
}

TEST(SatPlotResults, OneOrbitEndsAtTheNextOrbitCounter) {
  const std::vector<SatEntry> entries = {Entry("SAT", 10, 4)};
  const auto times = Times(10, 600);
  PlotSatTracks tracks;
  const PlotResultSummary s = BuildPlotTracks(entries, times, 6, 0, tracks);
  ASSERT_EQ(tracks.tracks().size(), 1u);
  EXPECT_EQ(tracks.tracks()[0].points.size(), 4u);
  EXPECT_FALSE(s.reachedStart);
  EXPECT_EQ(s.sunTime, times[0]);
}

TEST(SatPlotResults, SubSatellitePointTurnsWithTheEarth) {
  const double t = MakeTime64Utc(2024, 3, 1, 0, 0, 0);
  double lat = 0, lon0 = 0, lon1 = 0;
  SubSatellitePoint(7000, 0, 7000, t, lat, lon0);
  EXPECT_NEAR(lat, 45.0, 1e-9);
  SubSatellitePoint(7000, 0, 7000, t + 3600, lat, lon1);
  double turn = lon0 - lon1;
  if (turn < 0) turn += 360;
  EXPECT_NEAR(turn, 15.041, 0.001);  // one sidereal hour of rotation
  EXPECT_GT(lon0, -180.0);
  EXPECT_LE(lon0, 180.0);
}

}  // namespace
