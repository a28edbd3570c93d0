#include "review/altaz_filter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "imagemodel/img_frame.h"
#include "review/track_navigator_settings.h"
#include "tests/test_support.h"

namespace {

using review::AltAzFilterMarks;
using review::AltAzStatistics;
using review::ComputeAltAzStatistics;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using Marks = std::vector<std::optional<std::uint8_t>>;

// A 201 x 101 image: the centre is (100, 50).
constexpr int kWidth = 201, kHeight = 101;

TrackRecord Track(int x, int y, double speed, double pa) {
  TrackRecord t;
  t.X = x;
  t.Y = y;
  t.speed = speed;
  t.positionAngle = pa;
  return t;
}

// On the +x axis from the centre, so the radial angle is 0 and DeltaPA is the PA's distance
// from 0. SpeedOverR 3, 1, 2, 2; DeltaPA 20, 20, 20, 60: means 2 and 30, deviations
// sqrt(2 / 3) and 20. The last two lie nearer than 10 pixels and would spoil both.
const std::vector<TrackRecord> kPattern = {
    Track(110, 50, 30, 20), Track(130, 50, 30, 340),  Track(150, 50, 100, 20),
    Track(120, 50, 40, 60), Track(100, 50, 900, 180), Track(107, 57, 900, 180),
};
// SpeedOverR 1, 2, 3 (mean 2, deviation 1); DeltaPA 20, 20, 80 (mean 40, deviation sqrt(1200)).
const std::vector<TrackRecord> kOneTwoThree = {Track(110, 50, 10, 20), Track(120, 50, 40, 20),
                                               Track(130, 50, 90, 80)};

TEST(AltAzFilter, ValuesOfOneTrack) {
  struct Case {
    int x, y;
    double speed, pa;
    bool counted;
    double speedOverR, deltaPa;
  } cases[] = {
      {100, 50, 5, 0, false, 0, 0},                         // at the centre
      {107, 57, 5, 0, false, 0, 0},                         // 9.9 pixels out
      {110, 50, 5, 350, true, 0.5, 10},                     // 10 pixels; the angle wraps through 0
      {100, 0, 100, 250, true, 2, 20},                      // straight up: radial angle -90
      {70, 20, 85, 45, true, 85 / std::sqrt(1800.0), 180},  // radial angle -135
      {90, 50, 10, 170, true, 1, 10},                       // radial angle 180
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const auto v = review::AltAzValues(Track(c.x, c.y, c.speed, c.pa), kWidth, kHeight);
    ASSERT_EQ(v.has_value(), c.counted);
    if (!v) continue;
    EXPECT_NEAR(v->speedOverR, c.speedOverR, 1e-12);
    EXPECT_NEAR(v->deltaPa, c.deltaPa, 1e-9);
  }
}

TEST(AltAzFilter, StatisticsOfHandComputedTables) {
  struct Case {
    const char* name;
    std::vector<TrackRecord> tracks;
    AltAzStatistics expected;
  } cases[] = {
      {"pattern", kPattern, {2, std::sqrt(2.0 / 3.0), 30, 20}},
      {"one two three", kOneTwoThree, {2, 1, 40, std::sqrt(1200.0)}},
      {"one track", {Track(150, 50, 100, 20)}, {2, 0, 20, 0}},
      {"only near the centre", {kPattern[4], kPattern[5]}, {0, 0, 0, 0}},
      {"none", {}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AltAzStatistics s = ComputeAltAzStatistics(c.tracks, kWidth, kHeight);
    EXPECT_NEAR(s.speedOverRMean, c.expected.speedOverRMean, 1e-12);
    EXPECT_NEAR(s.speedOverRStd, c.expected.speedOverRStd, 1e-12);
    EXPECT_NEAR(s.deltaPaMean, c.expected.deltaPaMean, 1e-9);
    EXPECT_NEAR(s.deltaPaStd, c.expected.deltaPaStd, 1e-9);
  }
  EXPECT_EQ(review::FormatAltAzStatistics(ComputeAltAzStatistics(kPattern, kWidth, kHeight)),
            "SpeedOverR_Avg=[2.000000]\r\nSpeedOverR_Std=[0.816497]\r\n"
            "DeltaPA_Avg=[30.000000]\r\nDeltaPA_Std=[20.000000]\r\n");
}

TEST(AltAzFilter, MarksOfFittingTracks) {
  const auto none = std::nullopt;
  struct Case {
    const char* name;
    const std::vector<TrackRecord>& tracks;
    double k;
    bool on;
    Marks expected;
  } cases[] = {
      {"all fit", kPattern, 2.0, true, {1, 1, 1, 1, none, none}},
      {"DeltaPA 60 lies exactly 1.5 deviations out", kPattern, 1.5, true, {1, 1, 1, 0, none, none}},
      {"speed and direction both count", kPattern, 1.0, true, {0, 0, 1, 0, none, none}},
      {"off clears", kPattern, 2.0, false, {0, 0, 0, 0, none, none}},
      {"low and high are strict", kOneTwoThree, 1.0, true, {0, 1, 0}},
      {"one track hides nothing", {kPattern[2], kPattern[4]}, 2.0, true, {0, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AltAzFilterMarks(c.tracks, kWidth, kHeight, c.k, c.on), c.expected);
  }
}

struct FirstFrame {
  ScopedDataDir data;
  ImgFrame frame;
  FirstFrame() {
    frame.SetSize(kWidth, kHeight);
    frame.tracks = kPattern;
  }
};

TEST(AltAzFilter, ToggleSetsTheSharedMarksWithTheThresholdOfTheSettingsFile) {
  FirstFrame f;
  review::TrackNavigatorSettings settings;
  settings.altAzThreshold = 1.5;
  review::SaveTrackNavigatorSettings(settings);
  review::AltAzFilter filter;
  review::TrackFilterMarks marks;
  EXPECT_FALSE(filter.Toggle(nullptr, marks));
  EXPECT_FALSE(filter.on());
  EXPECT_TRUE(marks.hidden.empty());

  marks.hidden.assign(kPattern.size(), 1);  // the track filter hid every track
  struct Step {
    bool on;
    std::vector<std::uint8_t> hidden;
    int displayed, filtered;
  } steps[] = {{true, {1, 1, 1, 0, 1, 1}, 1, 5}, {false, {0, 0, 0, 0, 1, 1}, 4, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.on);
    EXPECT_TRUE(filter.Toggle(&f.frame, marks));
    EXPECT_EQ(filter.on(), s.on);
    EXPECT_EQ(marks.hidden, s.hidden);
    EXPECT_EQ(marks.displayed, s.displayed);
    EXPECT_EQ(marks.filtered, s.filtered);
  }
  review::TrackFilterMarks unmarked;  // a list the track filter never marked
  EXPECT_TRUE(review::AltAzFilter().Toggle(&f.frame, unmarked));
  EXPECT_EQ(unmarked.hidden, (std::vector<std::uint8_t>{1, 1, 1, 0, 0, 0}));
}

TEST(AltAzFilter, StatisticsBox) {
  FirstFrame f;
  MessageBoxRecorder boxes;
  review::ShowAltAzStatistics({}, nullptr);
  EXPECT_TRUE(boxes.boxes().empty());
  review::ShowAltAzStatistics({}, &f.frame);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Statistics");
  EXPECT_EQ(boxes.boxes()[0].text.rfind("SpeedOverR_Avg=[2.000000]\r\n", 0), 0u);
}

}  // namespace
