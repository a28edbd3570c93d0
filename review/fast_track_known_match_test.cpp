/*
 * Runs the known-object comparison on fast tracks and checks which object each track ends up with.
 * The tracks share one first pixel, and the objects are placed at a chosen distance north of the
 * sky position given to the plate for that pixel, so separations are known in advance. Other tests
 * cover ties, cancelling part of the way through and replacing the object list.
 */
#include "review/fast_track_known_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbits/position_request.h"
#include "tests/simple_plate.h"

namespace review {
namespace {

using varnu::test::SimplePlate;

constexpr double kRa = 210.0, kDec = -12.0;
// Match builds its plate from this pixel and from kRa and kDec, so the three values have to be
// used together.
constexpr int kPixel = 400;

FastTrackRecord Track(float rate, float pa) {
  FastTrackRecord t;
  t.StartX = t.StartY = kPixel;
  t.Rate = rate;
  t.PA = pa;
  return t;
}

// dMinutes arcminutes north of the track's first position.
OrbitRecord Object(double dMinutes, double speed, double pa, std::string name = "(433) Eros") {
  OrbitRecord r;
  r.name = std::move(name);
  r.computedRa = kRa;
  // The offset is in declination alone, so it equals the separation on the sky; an offset in right
  // ascension would shrink with the cosine of the declination.
  r.computedDec = kDec + dMinutes / 60.0;
  r.computedSpeed = speed;
  r.computedAngle = pa;
  return r;
}

KnownObjectSettings Defaults(double angle = 30.0) {
  KnownObjectSettings s;
  SetDefaultKnownObjectSettings(s);
  // The angle is set after the defaults, which could otherwise overwrite it.
  s.matchAngle = angle;
  return s;
}

class Progress : public KnownObjectMatchProgress {
 public:
  explicit Progress(int cancelAt = -1) : cancelAt_(cancelAt) {}
  // Cancelling depends on how often ShowPercent was called: with cancelAt 1 it is requested from
  // the second call on, and with -1 not at all.
  bool CancelRequested() const override { return cancelAt_ >= 0 && calls_ > cancelAt_; }
  void ShowPercent(int) override { ++calls_; }

 private:
  int cancelAt_;
  int calls_ = 0;
};

bool Match(FastTrackList& tracks, std::vector<OrbitRecord>& objects, double angle = 30.0,
           int cancelAt = -1) {
  FastTrackKnownObjectItems items(tracks);
  Progress progress(cancelAt);
  return MatchWithKnownObjects(items, objects, Defaults(angle),
                               SimplePlate(kPixel, kPixel, kRa, kDec), progress);
}

// The cases come in pairs on either side of a limit. Position angles are compared across north:
// from 359 to 2 is 3 degrees, which a tolerance of 3 still accepts and 2.9 does not.
TEST(FastTrackKnownMatchTest, MatchesByPlaceSpeedAndDirection) {
  const struct {
    const char* name;
    double dMinutes, objectPa;
    float trackPa;
    double angleTolerance;
    bool match;
  } cases[] = {
      {"1.4 arcmin away", 1.4, 80, 80, 30, true},
      {"1.6 arcmin away", 1.6, 80, 80, 30, false},
      {"PA 31 degrees off", 0.0, 111, 80, 30, false},
      {"PA 359 against 2 is 3 degrees", 0.5, 359, 2, 3, true},
      {"PA 359 against 2 is more than 2.9", 0.5, 359, 2, 2.9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OrbitRecord> objects = {Object(c.dMinutes, 40.0, c.objectPa)};
    FastTrackList tracks = {Track(40.0f, c.trackPa)};
    ASSERT_TRUE(Match(tracks, objects, c.angleTolerance));
    if (!c.match) {
      EXPECT_EQ(tracks.front().KnownMatch, nullptr);
      continue;
    }
    EXPECT_EQ(tracks.front().KnownMatch, &objects[0]);
    EXPECT_NEAR(tracks.front().KnownDistance, c.dMinutes, 1e-4);
    EXPECT_EQ(objects[0].name, "(433) Eros");  // no blank before the parenthesis
  }
}

TEST(FastTrackKnownMatchTest, EqualSeparationsTakeTheLaterObjectAndNamesAreCut) {
  // Both objects lie 1 arcmin away with equal speed and angle, so the order in the list is all
  // that decides.
  std::vector<OrbitRecord> objects = {Object(1.0, 40, 80, "First (a)"),
                                      Object(1.0, 40, 80, "Second  (b)")};
  FastTrackList tracks = {Track(40.0f, 80.0f)};
  ASSERT_TRUE(Match(tracks, objects));
  EXPECT_EQ(tracks.front().KnownMatch, &objects[1]);
  // Both blanks before the parenthesis go along with it, while the object that was not chosen
  // keeps its full name.
  EXPECT_EQ(objects[1].name, "Second");
  EXPECT_EQ(objects[0].name, "First (a)");
}

TEST(FastTrackKnownMatchTest, CancelDropsTheCurrentMatchAndKeepsTheLaterOnes) {
  std::vector<OrbitRecord> objects = {Object(0.5, 40, 80)};
  OrbitRecord old;
  FastTrackList tracks(3, Track(40.0f, 80.0f));
  for (FastTrackRecord& t : tracks) t.KnownMatch = &old;
  // The cancel comes while the second track is being handled: the first has its new match, the
  // second was already cleared, and the third was not reached and keeps the old one.
  EXPECT_FALSE(Match(tracks, objects, 30.0, 1));
  auto it = tracks.begin();
  EXPECT_EQ((it++)->KnownMatch, &objects[0]);
  EXPECT_EQ((it++)->KnownMatch, nullptr);
  EXPECT_EQ(it->KnownMatch, &old);
}

TEST(FastTrackKnownMatchTest, NewPositionsDetachEveryTrackFromTheOldList) {
  std::vector<OrbitRecord> objects = {Object(0, 1, 1, "old")};
  FastTrackList tracks(2, Track(1.0f, 1.0f));
  for (FastTrackRecord& t : tracks) t.KnownMatch = &objects[0];
  PositionRequest request;
  request.results.resize(1);
  request.results[0].name = "new";
  FastTrackKnownObjectItems items(tracks);
  // The tracks point into objects, whose contents are replaced here, so a match left in place
  // would no longer refer to the object it was made for.
  TakeComputedPositions(request, objects, items);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].name, "new");
  for (const FastTrackRecord& t : tracks) EXPECT_EQ(t.KnownMatch, nullptr);
}

}  // namespace
}  // namespace review
