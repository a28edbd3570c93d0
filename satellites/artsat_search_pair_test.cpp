#include "satellites/artsat_search_pair.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

IodSiteObservation Observation(double time, double ra, int site = 0) {
  IodSiteObservation o;
  o.time = time;
  o.rightAscension = ra;
  o.declination = 0.0;
  o.siteIndex = site;
  o.siteLatitude = 10.0 + site;
  o.siteLongitude = 20.0 + site;
  o.siteElevation = 300.0 + site;
  return o;
}

TEST(ArtSatSearchPairTest, ClosestConsecutivePairOfOneStation) {
  struct Case {
    const char* name;
    std::vector<IodSiteObservation> observations;
    bool found;
    double time1, time2;
    double latitude;
  } cases[] = {
      {"closest of three",
       {Observation(100, 1), Observation(160, 2), Observation(400, 3)},
       true,
       100,
       160,
       10.0},
      {"a later equal gap keeps the first",
       {Observation(100, 1), Observation(160, 2), Observation(220, 3)},
       true,
       100,
       160,
       10.0},
      {"a new station's earlier time is no pair",
       {Observation(500, 1, 0), Observation(900, 2, 0), Observation(100, 3, 1),
        Observation(200, 4, 1)},
       true,
       100,
       200,
       11.0},
      {"one observation pairs with itself", {Observation(100, 1)}, true, 100, 100, 10.0},
      {"gaps of 1e9 s or more", {Observation(0, 1), Observation(1e9, 2)}, false, 0, 0, 0},
      {"one each of two stations",
       {Observation(100, 1, 0), Observation(160, 2, 1)},
       false,
       0,
       0,
       0},
      {"none", {}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto pair = ChooseArtSatSearchPair(c.observations);
    ASSERT_EQ(pair.has_value(), c.found) << c.name;
    if (!pair) continue;
    EXPECT_EQ(pair->time1, c.time1) << c.name;
    EXPECT_EQ(pair->time2, c.time2) << c.name;
    EXPECT_EQ(pair->siteLatitude, c.latitude) << c.name;
  }
}

TEST(ArtSatSearchPairTest, TrackOfTheTwoPositionsOrOne) {
  ArtSatSearchPair pair;
  pair.time1 = 1000;
  pair.rightAscension1 = 10.0;
  pair.time2 = 1060;
  pair.rightAscension2 = 10.01;  // 36" east along the equator in a minute
  const FastTrackRecord track = ArtSatSearchTrack(pair);
  EXPECT_EQ(track.Accepted, 1);
  EXPECT_EQ(track.HitCount, 2);
  EXPECT_EQ(track.HitRA[0], 10.0);
  EXPECT_EQ(track.HitRA[1], 10.01);
  EXPECT_EQ(track.IodTimes[0], 1000);
  EXPECT_EQ(track.IodTimes[1], 1060);
  EXPECT_NEAR(track.Rate, 36.0, 1e-3);
  EXPECT_NEAR(track.PA, 90.0, 1e-3);
  EXPECT_EQ(track.HitImage[0], 0);
  EXPECT_EQ(track.HitX[0], 0.0f);

  const FastTrackRecord single = ArtSatSearchTrack(
      ArtSatSearchPair{.time1 = 5, .rightAscension1 = 3, .time2 = 5, .rightAscension2 = 3});
  EXPECT_EQ(single.HitCount, 1);
  EXPECT_EQ(single.Rate, 1.0f);
}

}  // namespace
