/*
 * Tests the matching of tracks with known objects, from the tolerances and the position request to
 * the comparison, its worker thread and the start refusals. The comparison tests place every track
 * at the reference pixel of a simple plate and the objects at a chosen distance north of it, so
 * the expected distance is known in advance. Recording fakes stand in for the progress window and
 * the navigator's port, and their logs show the order of calls.
 */
#include "review/known_object_matching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/override_file.h"
#include "imagemodel/wcs_solution.h"
#include "orbits/mpcorb.h"
#include "tests/simple_plate.h"
#include "tracker/script_run_params.h"

namespace review {
namespace {

using varnu::test::SimplePlate;

// Sky position of the plate's reference pixel, and so of every track made by Track.
constexpr double kRa = 150.0, kDec = 20.0;
constexpr int kTrackPixel = 500;

TrackRecord Track(double speed, double pa) {
  TrackRecord t;
  t.X = t.Y = kTrackPixel;
  t.speed = speed;
  t.positionAngle = pa;
  return t;
}

// dMinutes arcminutes north of the track.
OrbitRecord Object(double dMinutes, double speed, double pa, std::string name = "A") {
  OrbitRecord r;
  r.name = std::move(name);
  r.computedRa = kRa;
  // Moving only in declination keeps the offset a true angular distance, with no cosine factor as
  // in right ascension: 1.5 arcminutes is 0.025 degrees.
  r.computedDec = kDec + dMinutes / 60.0;
  r.computedSpeed = speed;
  r.computedAngle = pa;
  r.computedMagnitude = 18.5;
  return r;
}

KnownObjectSettings Tolerances(double distance, double speed, double angle) {
  KnownObjectSettings s;
  // Starts from the defaults so that the settings a test does not name still hold defined values.
  SetDefaultKnownObjectSettings(s);
  s.matchDistance = distance;
  s.matchSpeed = speed;
  s.matchAngle = angle;
  return s;
}

// Keeps each percentage shown and can ask for a cancel after a set number of them.
class RecordingProgress : public KnownObjectMatchProgress {
 public:
  explicit RecordingProgress(int cancelAtCall = -1) : cancelAt_(cancelAtCall) {}
  bool CancelRequested() const override {
    // The comparison shows the percentage before it asks, so the list already counts the current
    // item. With 1, the first item sees size 1 and goes on, and the second sees size 2 and is
    // cancelled. The default of -1 never cancels.
    return cancelAt_ >= 0 && static_cast<int>(percents.size()) > cancelAt_;
  }
  void ShowPercent(int percent) override { percents.push_back(percent); }
  std::vector<int> percents;

 private:
  int cancelAt_;
};

// The cases sit on both sides of each limit: 1.4 and 1.6 arcminutes around 1.5, a speed difference
// of 1.2 against 1.0, and angles 359 and 2, which are 3 degrees apart across north. The 3-degree
// case also shows that a difference equal to the tolerance still matches.
TEST(KnownObjectMatchingTest, AttachesTheObjectThatAgreesInPlaceSpeedAndDirection) {
  const struct {
    const char* name;
    double dMinutes, objectSpeed, objectPa, trackPa, angleTolerance;
    bool match;
  } cases[] = {
      {"1.4 arcminutes away", 1.4, 2.0, 90, 90, 30, true},
      {"1.6 arcminutes away", 1.6, 2.0, 90, 90, 30, false},
      {"PA 359 against 2 within 3 degrees", 1.0, 2.0, 359, 2, 3, true},
      {"PA 359 against 2 outside 2.9 degrees", 1.0, 2.0, 359, 2, 2.9, false},
      {"speed off by more than the tolerance", 1.0, 3.2, 90, 90, 30, false},
  };
  const WCSSolution plate = SimplePlate(kTrackPixel, kTrackPixel, kRa, kDec);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OrbitRecord> objects = {Object(c.dMinutes, c.objectSpeed, c.objectPa)};
    std::vector<TrackRecord> tracks = {Track(2.0, c.trackPa)};
    RecordingProgress progress;
    // True means the comparison ran to its end, not that something matched, so it is expected for
    // the failing cases too.
    EXPECT_TRUE(MatchTracksWithKnownObjects(tracks, objects, Tolerances(1.5, 1.0, c.angleTolerance),
                                            plate, progress));
    if (!c.match) {
      EXPECT_EQ(tracks[0].knownObject, nullptr);
      continue;
    }
    const TrackRecord& t = tracks[0];
    EXPECT_EQ(t.knownObject, &objects[0]);
    // The distance passes through plate and angle arithmetic, so it is compared with a margin; the
    // values below are plain copies and compare exactly.
    EXPECT_NEAR(t.knownObjectDistance, c.dMinutes, 1e-6);
    EXPECT_EQ(t.knownObjectSpeed, c.objectSpeed);
    EXPECT_EQ(t.knownObjectPA, c.objectPa);
    EXPECT_EQ(t.knownObjectMag, 18.5);
  }
}

// The second object lies right on the tracks but differs too much in speed and direction, so the
// first track must take the one an arcminute away. The second track moves at 5.0, which is 3.0 and
// 4.0 away from the two objects, and finds none.
TEST(KnownObjectMatchingTest, ClearsOldMatchesAndCutsMatchedNames) {
  std::vector<OrbitRecord> objects = {Object(1.0, 2.0, 90, "2024 AB1 (test)"),
                                      Object(0.0, 9.0, 270, "Far (x)")};
  std::vector<TrackRecord> tracks = {Track(2.0, 90), Track(5.0, 90)};
  OrbitRecord old;
  for (TrackRecord& t : tracks) {
    t.knownObject = &old;
    t.knownObjectDistance = 7.0;
    t.reviewValue1 = t.reviewValue2 = 3.0;
  }
  RecordingProgress progress;
  ASSERT_TRUE(MatchTracksWithKnownObjects(tracks, objects, Tolerances(1.5, 1.0, 30),
                                          SimplePlate(kTrackPixel, kTrackPixel, kRa, kDec),
                                          progress));
  EXPECT_EQ(tracks[0].knownObject, &objects[0]);
  EXPECT_EQ(tracks[0].reviewValue1, 0.0);
  EXPECT_EQ(tracks[0].reviewValue2, 0.0);
  EXPECT_EQ(objects[0].name, "2024 AB1");
  // A name is cut only when its object is matched.
  EXPECT_EQ(objects[1].name, "Far (x)");
  EXPECT_EQ(tracks[1].knownObject, nullptr);
  // The old distance survives because clearing drops just the pointer.
  EXPECT_EQ(tracks[1].knownObjectDistance, 7.0);
  // Percentages are taken before each item: 0 of 2, then 1 of 2. 100 is never shown.
  EXPECT_EQ(progress.percents, (std::vector<int>{0, 50}));
}

// The three tracks end in three states: matched, cleared by the cancelled step, and still holding
// the old object.
TEST(KnownObjectMatchingTest, CancelLeavesTheLaterTracksAlone) {
  std::vector<OrbitRecord> objects = {Object(1.0, 2.0, 90)};
  std::vector<TrackRecord> tracks(3, Track(2.0, 90));
  OrbitRecord old;
  for (TrackRecord& t : tracks) t.knownObject = &old;
  RecordingProgress progress(1);  // seen at the second track
  EXPECT_FALSE(MatchTracksWithKnownObjects(tracks, objects, Tolerances(1.5, 1.0, 30),
                                           SimplePlate(kTrackPixel, kTrackPixel, kRa, kDec),
                                           progress));
  EXPECT_EQ(tracks[0].knownObject, &objects[0]);
  EXPECT_EQ(tracks[1].knownObject, nullptr);
  EXPECT_EQ(tracks[2].knownObject, &old);
  // The second value is 1 / 3 * 100 truncated, and it is shown although that track is never
  // compared.
  EXPECT_EQ(progress.percents, (std::vector<int>{0, 33}));
}

// Logs the worker's calls in order. The log has no lock, so a test must join the worker before
// reading it.
class RecordingPort : public KnownObjectMatchPort {
 public:
  void OpenProgress() override { events.push_back("open"); }
  void CloseProgress() override { events.push_back("close"); }
  KnownObjectMatchProgress& Progress() override { return progress; }
  void PostMatchDone() override { events.push_back("done"); }
  std::vector<std::string> events;
  RecordingProgress progress;
};

TEST(KnownObjectMatchingTest, WorkerComparesOnItsThreadBetweenFreshProgressWindows) {
  std::vector<OrbitRecord> objects = {Object(1.0, 2.0, 90)};
  std::vector<TrackRecord> tracks = {Track(2.0, 90)};
  const auto tolerances = Tolerances(1.5, 1.0, 30);
  for (const bool hasFirstFrame : {true, false}) {
    SCOPED_TRACE(hasFirstFrame);
    // Undoes the first pass's match, so a pointer found after the second pass could come only from
    // that pass.
    tracks[0].knownObject = nullptr;
    // Declared before the worker and so destroyed after it; the worker keeps a reference and joins
    // in its destructor.
    RecordingPort port;
    KnownObjectMatchWorker worker(port);
    std::optional<WCSSolution> plate;
    if (hasFirstFrame) plate = SimplePlate(kTrackPixel, kTrackPixel, kRa, kDec);
    worker.Start(tracks, objects, tolerances, plate);
    worker.Join();
    if (hasFirstFrame) {
      // The leading close comes before any window was opened, since the worker closes whatever may
      // be there first.
      EXPECT_EQ(port.events, (std::vector<std::string>{"close", "open", "close", "done"}));
      EXPECT_EQ(tracks[0].knownObject, &objects[0]);
    } else {
      // Without a plate no window appears, yet the done message still arrives.
      EXPECT_EQ(port.events, (std::vector<std::string>{"done"}));
      EXPECT_EQ(tracks[0].knownObject, nullptr);
    }
  }
}

// Every case starts from 1.5, 1.0 and 30, so an expected value equal to these means the tolerance
// was left alone. In the last case the override of 0.5 for speed loses to the script's 2.0.
TEST(KnownObjectMatchingTest, OverridesReplaceOnlyTheTolerancesGiven) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    bool scriptActive;
    double distance, speed, angle;
  } cases[] = {
      {"nothing given", {}, false, 1.5, 1.0, 30},
      {"distance alone", {"OBJ_MATCH_DISTANCE=2.5"}, false, 2.5, 1.0, 30},
      {"current value kept", {"OBJ_MATCH_DISTANCE=CURRENT_VALUE"}, false, 1.5, 1.0, 30},
      {"all three",
       {"OBJ_MATCH_DISTANCE=2.5", "OBJ_MATCH_SPEED=0.5", "OBJ_MATCH_PA=10"},
       false,
       2.5,
       0.5,
       10},
      {"a script in control", {"OBJ_MATCH_SPEED=0.5"}, true, 4.0, 2.0, 45},
  };
  ScriptRunParams script;
  InitScriptRunParams(script);
  script.MatchAsteroidDistance = 4.0;
  script.MatchAsteroidSpeed = 2.0;
  script.MatchAsteroidPA = 45.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CConfig overrides;
    // The keys are registered before the lines are processed, and the callback answers the
    // current-value marker for each key it is asked about.
    RegisterOverrideKeys(overrides,
                         [](std::string_view) { return std::string(kOverrideCurrentValue); });
    for (const std::string& line : c.lines) ASSERT_TRUE(overrides.ProcessKeyVal(line));
    script.ScriptRunActive = c.scriptActive;
    // The script is passed in every case, so the inactive ones show that its flag, not its
    // presence, decides.
    const KnownObjectSettings s = MatchTolerances(Tolerances(1.5, 1.0, 30), &overrides, &script);
    EXPECT_EQ(s.matchDistance, c.distance);
    EXPECT_EQ(s.matchSpeed, c.speed);
    EXPECT_EQ(s.matchAngle, c.angle);
  }
}

// The two exposures differ, so a swap would show, while both time fields must hold the same value.
// The integer settings 1 and 0 must arrive as true and false.
TEST(KnownObjectMatchingTest, TrackRequestUsesTheFirstFrameTimeTwice) {
  KnownObjectSettings s;
  SetDefaultKnownObjectSettings(s);
  s.searchMargin = 2.5;
  s.largerCometWindow = 1;
  s.precisePositions = 0;
  s.findOrbInstancesMinusOne = 3;
  PositionRequest r;
  FillTrackMatchRequest(r, s, 1.7e9, 30.0, 60.0);
  EXPECT_EQ(r.kind, kPositionRequestTracks);
  EXPECT_EQ(r.firstTime, 1.7e9);
  EXPECT_EQ(r.lastTime, 1.7e9);
  EXPECT_EQ(r.firstExposure, 30.0);
  EXPECT_EQ(r.lastExposure, 60.0);
  EXPECT_EQ(r.searchMargin, 2.5);
  EXPECT_TRUE(r.largerCometWindow);
  EXPECT_FALSE(r.precise);
  EXPECT_EQ(r.instancesMinusOne, 3);
}

// Starts with a match into the old list, to show that the pointer is gone once that list has been
// replaced.
TEST(KnownObjectMatchingTest, ComputedPositionsReplaceTheList) {
  std::vector<OrbitRecord> objects = {Object(0, 1, 1, "old")};
  std::vector<TrackRecord> tracks = {Track(1, 1)};
  tracks[0].knownObject = &objects[0];
  tracks[0].knownObjectDistance = 0.5;
  PositionRequest r;
  r.results.resize(3);
  r.results[0].name = "new";
  // A result whose right ascension is not a number is left out, so three results give two objects,
  // still in their order.
  r.results[1].ra = std::nan("");
  r.results[2].name = "newer";
  TakeComputedPositions(r, objects, tracks);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].name, "new");
  EXPECT_EQ(objects[1].name, "newer");
  EXPECT_TRUE(r.results.empty());
  EXPECT_EQ(tracks[0].knownObject, nullptr);
  EXPECT_EQ(tracks[0].knownObjectDistance, 0.5);
}

TEST(KnownObjectMatchingTest, LoadFailureTexts) {
  EXPECT_EQ(OrbitLoadFailureText(kLoadFailed),
            "MPCORB file cannot be read\r\nVerify correct path in Settings->MPCORB");
  EXPECT_EQ(OrbitLoadFailureText(kLoadCancelled), "Load process aborted by user");
  EXPECT_TRUE(OrbitLoadFailureText(kLoadFinished).empty());
}

// Number texts without a letter, digit or '~' fall back to the name: blanks, an empty text and a
// bare "()". A parenthesis that directly follows the name, with no blank before it, is not cut;
// only the trailing blanks go.
TEST(KnownObjectMatchingTest, DownloadDesignation) {
  const struct {
    const char* number;
    const char* name;
    const char* designation;
  } cases[] = {
      {"(433)", "Eros", "433"},
      {"   ", "2024 AB1 (test)", "2024 AB1"},
      {"", "2024 AB1(test)  ", "2024 AB1(test)"},
      {" 1P\t\r\n", "Halley", "1P"},
      {"~0a3B", "x", "~0a3B"},
      {"()", "K24A01B (x)", "K24A01B"},
  };
  for (const auto& c : cases) {
    OrbitRecord r;
    r.numberText = c.number;
    r.name = c.name;
    EXPECT_EQ(DownloadDesignation(r), c.designation) << c.number << "|" << c.name;
    // The name is trimmed in a copy, so the record must be unchanged.
    EXPECT_EQ(r.name, c.name);
  }
}

// The first two rows have several reasons at once and fix their priority: missing settings come
// before busy, and busy before a missing frame.
TEST(KnownObjectMatchingTest, StartRefusalsInOrder) {
  using R = KnownObjectMatchRefusal;
  const struct {
    KnownObjectMatchStart state;
    R refusal;
  } cases[] = {
      {{false, true, false, false}, R::kUnconfigured}, {{true, true, false, false}, R::kBusy},
      {{true, false, false, false}, R::kNoFirstFrame}, {{true, false, true, false}, R::kNoPlate},
      {{true, false, true, true}, R::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckKnownObjectMatchStart(c.state), c.refusal) << static_cast<int>(c.refusal);
  EXPECT_EQ(KnownObjectMatchRefusalText(R::kNoPlate),
            "WCS coordinates must be present in the header of the first image");
  // The empty text is what makes this refusal silent.
  EXPECT_TRUE(KnownObjectMatchRefusalText(R::kNoFirstFrame).empty());
}

}  // namespace
}  // namespace review
