#include "review/artsat_sgp4_sky.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "orbits/artsat_request_package.h"
#include "satellites/tle_test_lines.h"

namespace review {
namespace {

SatEntry TleEntry(const sat_test::TleFields& fields) {
  SatEntry e;
  e.name = "ISS (ZARYA)";
  e.designation = "25544";
  e.sourceKind = kSatSourceSpaceTrack;
  std::snprintf(e.tle.data(), 100, "ISS (ZARYA)");
  std::snprintf(e.tle.data() + 100, 100, "%s\r\n", sat_test::Line1(fields).c_str());
  std::snprintf(e.tle.data() + 200, 100, "%s\r\n", sat_test::Line2(fields).c_str());
  return e;
}

TEST(ArtSatSgp4SkyTest, TrackOnTheSatellitesPathMatchesItThroughThePropagation) {
  const Sgp4SatelliteSky sky;
  SatEntry entry = TleEntry({});
  ASSERT_TRUE(sky.ParseElements(entry));
  const SatObserver observer{-110.0, 32.0, 2500.0};
  const double t0 = 1704110400.0 + 3600.0;  // 2024-01-01 13:00 UTC, near the epoch
  // The satellite as seen 30 s after the reference time is where the track's first hit is.
  const SatSighting seen = sky.Sight(entry, observer, t0 + 30.0, true);
  ASSERT_GT(seen.rate, 0.0);
  FastTrackRecord track;
  track.HitRA[0] = seen.ra;
  track.HitDec[0] = seen.dec;
  track.Rate = static_cast<float>(seen.rate);
  track.PA = static_cast<float>(seen.pa);
  MatchTrackWithSat(sky, kDefaultArtSatTolerances, track, t0 + 30.0, entry, t0, observer);
  ASSERT_EQ(track.SatMatches.size(), 1u);
  EXPECT_LT(track.SatMatches[0].distance, 0.05);  // arcmin
  EXPECT_LT(std::abs(track.SatTimeOffset), 0.5f);
  EXPECT_EQ(track.SatName, "ISS (ZARYA)");
  EXPECT_NEAR(track.SatRate, seen.rate, seen.rate * 0.01);

  SatEntry broken = TleEntry({});
  broken.tle[100] = '3';
  EXPECT_FALSE(sky.ParseElements(broken));
}

}  // namespace
}  // namespace review
