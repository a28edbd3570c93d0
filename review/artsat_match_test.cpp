#include "review/artsat_match.h"

#include <gtest/gtest.h>

#include <vector>

#include "review/artsat_test_sky.h"

namespace review {
namespace {

using test::Entry;
using test::LinearSatellite;
using test::LinearSky;

constexpr double kT0 = 1.75e9;
constexpr double kRate = 3600.0;  // arcsec per minute: one arcminute a second

SatMatch Kept(float distance, double offset) {
  SatMatch m;
  m.distance = distance;
  m.entry.matchTimeOffset = offset;
  return m;
}

TEST(ArtSatMatchTest, OrderWeighsDistanceAgainstTimeOffset) {
  const struct {
    float da;
    double ta;
    float db;
    double tb;
    bool aFirst;
  } cases[] = {
      {2.0f, 10, 2.5f, 1, false},  // 2.5 < 9: the nearer time goes first
      {1.0f, 10, 3.0f, 1, true},   // 10 > 9: the nearer distance goes first
      {1.0f, -10, 3.0f, 1, true},  // offsets count by their size
      {2.0f, 1, 2.0f, 1, false},   // a tie keeps neither before the other
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareSatMatches(Kept(c.da, c.ta), Kept(c.db, c.tb)), c.aFirst)
        << c.da << " " << c.ta << " vs " << c.db << " " << c.tb;
  }
}

TEST(ArtSatMatchTest, WorkersAreProcessorsLessTwoUpToEight) {
  for (const auto& [cpus, workers] : {std::pair{1, 1}, {2, 1}, {4, 2}, {10, 8}, {16, 8}})
    EXPECT_EQ(ArtSatWorkerCount(cpus), workers) << cpus;
}

class SatMatchFixture : public ::testing::Test {
 protected:
  FastTrackRecord Track(float pa = 90.0f, float rate = kRate) {
    FastTrackRecord t;
    t.HitRA[0] = 100.0;
    t.HitDec[0] = 0.0;
    t.Rate = rate;
    t.PA = pa;
    return t;
  }
  // Satellite number closest to the track's first hit at the reference time.
  SatEntry Passing(int number, double crossArcmin, int source = 200) {
    sky.satellites[number] = LinearSatellite{100.0, crossArcmin, 1.0, kT0};
    SatEntry e = Entry(number, source);
    sky.ParseElements(e);
    return e;
  }
  void Match(FastTrackRecord& track, const SatEntry& entry, double trackTime = kT0,
             const ArtSatTolerances& tolerances = kDefaultArtSatTolerances) {
    MatchTrackWithSat(sky, tolerances, track, trackTime, entry, kT0, {});
  }
  static void ExpectDistances(const FastTrackRecord& t, const std::vector<float>& expected) {
    ASSERT_EQ(t.SatMatches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(t.SatMatches[i].distance, expected[i], 1e-4) << i;
  }
  LinearSky sky;
};

TEST_F(SatMatchFixture, KeepsTheFiveBestAndTheBestNamesTheTrack) {
  FastTrackRecord track = Track();
  for (int k = 1; k <= 5; ++k) Match(track, Passing(k, 10.0 * k));
  ExpectDistances(track, {10, 20, 30, 40, 50});
  EXPECT_EQ(track.SatName, "SAT 1");
  EXPECT_EQ(track.SatDesignation, "1A");
  EXPECT_NEAR(track.SatRate, kRate, 1e-3);
  EXPECT_EQ(track.SatPA, 90.0f);
  EXPECT_EQ(track.SatTimeOffset, 0.0f);

  Match(track, Passing(6, 25.0));  // nearer than two kept: enters, 50 drops
  ExpectDistances(track, {10, 20, 25, 30, 40});
  EXPECT_EQ(track.SatName, "SAT 1");
  Match(track, Passing(7, 45.0));  // neither nearer nor closer in time: ignored
  ExpectDistances(track, {10, 20, 25, 30, 40});

  SatEntry best = Passing(8, 5.0);
  best.name = "NEW\r\n";
  Match(track, best);
  EXPECT_EQ(track.SatName, "NEW");
  EXPECT_NEAR(track.SatMatches.front().entry.matchDistance, 5.0, 1e-9);
  EXPECT_EQ(track.SatMatches.size(), 5u);
}

TEST_F(SatMatchFixture, AlongTrackWindowDependsOnTheSource) {
  // The satellite is closest at the reference time, 200 s after the track's time.
  for (const auto& [source, matched] : {std::pair{kSatSourceSpaceTrack, false}, {200, true}}) {
    SCOPED_TRACE(source);
    FastTrackRecord track = Track();
    Match(track, Passing(1, 1.0, source), kT0 - 200.0);
    ASSERT_EQ(track.SatMatches.size(), matched ? 1u : 0u);
    if (!matched) continue;
    EXPECT_NEAR(track.SatMatches[0].distance, 1.0, 1e-6);
    EXPECT_EQ(track.SatTimeOffset, 200.0f);
  }
}

TEST_F(SatMatchFixture, TestsOfCrossTrackSpeedAndDirection) {
  const struct {
    const char* name;
    double cross;
    float trackPa, trackRate;
    std::uint8_t byHand;
    bool matched;
  } cases[] = {
      {"within everything", 79.0, 90, kRate, 0, true},
      {"beyond the cross-track limit", 81.0, 90, kRate, 0, false},
      {"speed ratio 1.35 above 1.3", 1.0, 90, kRate * 1.35f, 0, false},
      {"direction 31 off", 1.0, 121, kRate, 0, false},
      {"by hand: direction 31 off within 45", 1.0, 121, kRate, 1, true},
      {"by hand from one image: distance and time only", 1.0, 999, 1.0f, 1, true},
      {"not by hand, undefined direction", 1.0, 999, kRate, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FastTrackRecord track = Track(c.trackPa, c.trackRate);
    track.AddedByHand = c.byHand;
    Match(track, Passing(1, c.cross));
    EXPECT_EQ(track.SatMatches.size(), c.matched ? 1u : 0u);
    EXPECT_EQ(track.HasSatText(), c.matched);
  }
}

TEST_F(SatMatchFixture, AllTolerancesOffKeepTheFiveBestOfAll) {
  FastTrackRecord track = Track(0.0f, 1.0f);
  const double crosses[] = {300, 2, 900, 7, 150, 4, 3000};
  for (int k = 0; k < 7; ++k) Match(track, Passing(k + 1, crosses[k]), kT0 - 5000, {});
  ExpectDistances(track, {2, 4, 7, 150, 300});
}

TEST_F(SatMatchFixture, SearchFindsTheClosestApproachAwayFromTheReferenceTime) {
  sky.satellites[1] = LinearSatellite{100.0, 0.0, 1.0, kT0 + 40.0};
  SatEntry e = Entry(1, 200);
  sky.ParseElements(e);
  FastTrackRecord track = Track();
  sky.sightings = 0;
  Match(track, e, kT0 + 30.0);
  ASSERT_EQ(track.SatMatches.size(), 1u);
  EXPECT_NEAR(track.SatMatches[0].distance, 0.0, 1e-6);
  EXPECT_NEAR(track.SatTimeOffset, 10.0, 1e-3);
  EXPECT_LE(sky.sightings, 42);
}

TEST_F(SatMatchFixture, EntryWithoutElementsIsSkipped) {
  FastTrackRecord track = Track();
  SatEntry e = Passing(1, 1.0);
  e.elements.reset();
  Match(track, e);
  EXPECT_TRUE(track.SatMatches.empty());
}

}  // namespace
}  // namespace review
