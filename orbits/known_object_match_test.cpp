#include "orbits/known_object_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kTrackRa = 150.0, kTrackDec = 20.0;

// A record dMinutes arcminutes north of the track, moving at speed and angle.
OrbitRecord At(double dMinutes, double speed = 1.0, double angle = 90.0, const char* name = "") {
  OrbitRecord r;
  r.name = name;
  r.computedRa = kTrackRa;
  r.computedDec = kTrackDec + dMinutes / 60.0;
  r.computedSpeed = speed;
  r.computedAngle = angle;
  return r;
}

KnownObjectSettings Defaults() {
  KnownObjectSettings s;
  SetDefaultKnownObjectSettings(s);
  return s;
}

TEST(KnownObjectMatchTest, NearestAgreeingRecordWithinTheThreshold) {
  const struct {
    const char* name;
    std::vector<OrbitRecord> records;
    double speed, angle;
    const char* match;  // empty: none
    double distance;    // arcseconds
  } cases[] = {
      {"the nearer of two", {At(1.4, 1.0, 90, "A"), At(1.2, 1.0, 90, "B")}, 1.0, 90, "B", 72},
      {"order does not matter", {At(1.2, 1.0, 90, "B"), At(1.4, 1.0, 90, "A")}, 1.0, 90, "B", 72},
      {"beyond the threshold", {At(1.6, 1.0, 90, "A")}, 1.0, 90, "", 90},
      {"angles across north", {At(1.0, 1.0, 355, "A")}, 1.0, 5, "A", 60},
      {"opposite direction", {At(1.0, 1.0, 180, "A")}, 1.0, 5, "", 90},
      {"speed off by more than 1", {At(1.0, 2.1, 90, "A")}, 1.0, 90, "", 90},
      {"speed off by exactly 1", {At(1.0, 2.0, 90, "A")}, 1.0, 90, "A", 60},
      {"a nearer one that disagrees",
       {At(0.5, 5.0, 90, "A"), At(1.0, 1.0, 90, "B")},
       1.0,
       90,
       "B",
       60},
      {"equal separations: the later",
       {At(1.0, 1.0, 90, "A"), At(1.0, 1.0, 90, "B")},
       1.0,
       90,
       "B",
       60},
  };
  const KnownObjectSettings settings = Defaults();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double distance = -1;
    const OrbitRecord* r = FindMatchingKnownObject(settings, c.records, kTrackRa, kTrackDec,
                                                   c.speed, c.angle, distance);
    EXPECT_EQ(r ? r->name : std::string(), c.match);
    EXPECT_NEAR(distance, c.distance, 1e-6);
  }
}

TEST(KnownObjectMatchTest, PositionAngleDifferenceIsTheSmallerWayRound) {
  const struct {
    double a, b, difference;
  } cases[] = {{350, 0, 10},   {0, 350, 10}, {5, 355, 10},
               {90, 270, 180}, {10, 10, 0},  {-30, 30, 60}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(PositionAngleDifference(c.a, c.b), c.difference);
}

TEST(KnownObjectMatchTest, NamesAreCutAtAParenthesisAfterABlank) {
  const struct {
    const char* in;
    const char* out;
    int last;
  } cases[] = {
      {"2024 AB1 (test)", "2024 AB1", 7},
      {"(433) Eros", "(433) Eros", 9},
      {"Ceres   ", "Ceres", 4},
      {"A(b) (c)", "A(b)", 3},
      {"   ", "", -1},
      {"", "", -1},
  };
  for (const auto& c : cases) {
    std::string name = c.in;
    EXPECT_EQ(TrimNameAtParen(name), c.last) << c.in;
    EXPECT_EQ(name, c.out);
  }
}

}  // namespace
