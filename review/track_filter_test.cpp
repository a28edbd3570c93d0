/*
 * Checks the filter rules on single tracks, then the saved file from its raw bytes up to the marks
 * it produces. Small builders make tracks and criteria, and tables of named cases run them through
 * the functions under test. The file tests share HandWrittenFile, which places each field at a
 * literal offset, so a layout error made alike in the encoder and the decoder still shows. Tests
 * that touch the disk keep a ScopedDataDir alive while they save and load.
 */
#include "review/track_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace review;
using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The defaults let a case name only the values up to the one it tests; confidence is the raw
// class, one above the level for classes 1 to 4.
TrackRecord Track(double speed, double pa = 0, int x = 0, int y = 0, int confidence = 0) {
  TrackRecord t;
  t.speed = speed;
  t.positionAngle = pa;
  t.X = x;
  t.Y = y;
  t.confidenceClass = confidence;
  return t;
}

TrackFilterCriterion Range(std::int32_t kind, std::int32_t attribute, double min, double max) {
  TrackFilterCriterion c;
  c.kind = kind;
  c.attribute = attribute;
  c.min = min;
  c.max = max;
  return c;
}

// The double range stays 0 to 0, since a confidence criterion is judged by its two integer bounds
// alone.
TrackFilterCriterion Levels(std::int32_t kind, std::int32_t min, std::int32_t max) {
  TrackFilterCriterion c = Range(kind, kAttributeConfidence, 0, 0);
  c.confidenceMin = min;
  c.confidenceMax = max;
  return c;
}

// Each case states only whether the range holds the value; the loop derives the Include and
// Exclude results from that.
TEST(TrackFilterTest, CriterionRangesHoldTheirBoundsAndWrapPositionAngles) {
  struct Case {
    const char* name;
    TrackFilterCriterion criterion;
    TrackRecord track;
    bool holds;
  };
  const TrackFilterCriterion speed = Range(kCriterionInclude, kAttributeSpeed, 1, 5);
  const TrackFilterCriterion wrap = Range(kCriterionInclude, kAttributePA, 350, 10);
  const TrackFilterCriterion pa = Range(kCriterionInclude, kAttributePA, 90, 180);
  // Equal bounds take the wrapping branch, so this range is the full circle rather than the single
  // angle 40.
  const TrackFilterCriterion all = Range(kCriterionInclude, kAttributePA, 40, 40);
  const TrackFilterCriterion x = Range(kCriterionInclude, kAttributeX, 0, 100);
  const TrackFilterCriterion y = Range(kCriterionInclude, kAttributeY, -10, 10);
  const TrackFilterCriterion low = Levels(kCriterionInclude, 0, 1);
  const TrackFilterCriterion high = Levels(kCriterionInclude, 3, 3);
  // Some tracks are chosen so that reading the wrong field flips the answer: X 500 with Y 50 would
  // pass the 0 to 100 range if Y were read, and Y -10 with X 500 would fail its range if X were
  // read.
  const Case cases[] = {
      {"speed lower bound", speed, Track(1), true},
      {"speed upper bound", speed, Track(5), true},
      {"speed below", speed, Track(0.999), false},
      {"speed above", speed, Track(5.001), false},
      {"speed not a number", speed, Track(kNaN), false},
      {"speed bound not a number", Range(kCriterionInclude, kAttributeSpeed, kNaN, 5), Track(3),
       false},
      {"pa wraps 355", wrap, Track(0, 355), true},
      {"pa wraps 5", wrap, Track(0, 5), true},
      {"pa wraps bounds", wrap, Track(0, 350), true},
      {"pa wraps not 180", wrap, Track(0, 180), false},
      {"pa plain inside", pa, Track(0, 135), true},
      {"pa plain outside", pa, Track(0, 355), false},
      {"pa equal bounds 0", all, Track(0, 0), true},
      {"pa equal bounds 200", all, Track(0, 200), true},
      {"pa not a number", all, Track(0, kNaN), false},
      {"x inside", x, Track(0, 0, 100), true},
      {"x outside", x, Track(0, 0, 101), false},
      {"x reads X not Y", x, Track(0, 0, 500, 50), false},
      {"y inside", y, Track(0, 0, 500, -10), true},
      {"y outside", y, Track(0, 0, 5, 11), false},
      {"not assessed counts as None", low, Track(0, 0, 0, 0, 0), true},
      {"None", low, Track(0, 0, 0, 0, 1), true},
      {"Low", low, Track(0, 0, 0, 0, 2), true},
      {"Medium", low, Track(0, 0, 0, 0, 3), false},
      {"High", low, Track(0, 0, 0, 0, 4), false},
      {"High level 3", high, Track(0, 0, 0, 0, 4), true},
      {"Medium below High", high, Track(0, 0, 0, 0, 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CriterionHolds(c.criterion, c.track), c.holds);
    // The same range as an Exclude must give the opposite answer. For a NaN speed nothing is held,
    // so the Include criterion hides the track and the Exclude one keeps it.
    TrackFilterCriterion exclude = c.criterion;
    exclude.kind = kCriterionExclude;
    EXPECT_EQ(CriterionHides(c.criterion, c.track), !c.holds);
    EXPECT_EQ(CriterionHides(exclude, c.track), c.holds);
  }
}

TEST(TrackFilterTest, FilterHidesWhatAnyCriterionHides) {
  TrackFilter speedAndX;
  speedAndX.criteria = {Range(kCriterionInclude, kAttributeSpeed, 1, 5),
                        Range(kCriterionExclude, kAttributeX, 0, 100)};
  // Each criterion breaks one rule only: the first has an unknown kind with a known attribute, the
  // second a known kind with an unknown attribute. The track's speed of 7 lies outside 1 to 5, so
  // treating the first as an Include would hide it.
  TrackFilter foreign;
  foreign.criteria = {Range(2, kAttributeSpeed, 1, 5), Range(kCriterionInclude, 7, 1, 5)};
  struct Case {
    const char* name;
    // Held by reference, so the filters have to be declared before the table and outlive it.
    const TrackFilter& filter;
    TrackRecord track;
    bool hidden;
  };
  const TrackFilter empty;
  const Case cases[] = {
      {"inside include, outside exclude", speedAndX, Track(3, 0, 500), false},
      {"inside the exclude", speedAndX, Track(3, 0, 50), true},
      {"outside the include", speedAndX, Track(7, 0, 500), true},
      {"no criteria", empty, Track(7, 0, 50), false},
      {"unknown kind and attribute", foreign, Track(7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.filter.HidesTrack(c.track), c.hidden);
  }
}

struct Motion {
  double rateX, rateY;  // seconds per pixel, 1e9 none
};

// Tracks with the speed the navigator lists for these motions at 2"/pixel.
std::vector<TrackRecord> MovingTracks(const std::vector<Motion>& motions) {
  constexpr double kArcsecPerPixel = 2.0;
  // The rates are seconds per pixel, so they are inverted before they can be combined as a speed.
  // The 1e9 mark is turned into exactly 0 rather than a tiny leftover motion.
  auto perSecond = [](double rate) { return rate == 1e9 ? 0.0 : 1.0 / rate; };
  std::vector<TrackRecord> tracks;
  for (const Motion& m : motions) {
    TrackRecord t;
    t.RateX = m.rateX;
    t.RateY = m.rateY;
    // A rate of 240 seconds per pixel gives 60 * 2 / 240 = 0.5 arc seconds per minute. The sign of
    // a rate drops out in hypot, so -120 gives 1. Of the fields set here the filter reads only
    // speed.
    t.speed = 60.0 * kArcsecPerPixel * std::hypot(perSecond(m.rateX), perSecond(m.rateY));
    tracks.push_back(t);
  }
  return tracks;
}

// Speeds 0.5, 1, 3, 5 and 7 arc seconds per minute.
const std::vector<Motion> kFiveMotions = {
    {240, 1e9}, {1e9, -120}, {-40, 1e9}, {1e9, 24}, {120.0 / 7, 1e9}};

// The include filter keeps the speeds 1, 3 and 5, bounds included, and hides 0.5 and 7. The other
// filter excludes 0 to 100 and so hides all five, which makes it plain which filter was used. The
// last three cases hide nothing because no filter is applied or the index names none.
TEST(TrackFilterTest, SavedFilterMarksTheTracksItHides) {
  TrackFilter include;
  include.label = "slow";
  include.criteria = {Range(kCriterionInclude, kAttributeSpeed, 1, 5)};
  TrackFilter other;
  other.label = "other";
  other.criteria = {Range(kCriterionExclude, kAttributeSpeed, 0, 100)};
  const std::vector<TrackRecord> tracks = MovingTracks(kFiveMotions);
  struct Case {
    const char* name;
    std::int32_t selected;
    std::uint8_t applied;
    std::vector<std::uint8_t> hidden;
  };
  const Case cases[] = {
      {"include 1 to 5", 0, 1, {1, 0, 0, 0, 1}}, {"the selected one", 1, 1, {1, 1, 1, 1, 1}},
      {"filtering off", 0, 0, {0, 0, 0, 0, 0}},  {"index past the list", 2, 1, {0, 0, 0, 0, 0}},
      {"no selection", -1, 1, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    TrackFilterConfig config;
    config.filters = {include, other};
    config.selectedIndex = c.selected;
    config.applied = c.applied;
    // Saving first sends the settings through the real file, so the marks depend on both the
    // encoder and the decoder.
    ASSERT_TRUE(SaveTrackFilterConfig(config));
    const TrackFilterMarks marks = FilterTracksBySavedFilter(tracks);
    EXPECT_EQ(marks.hidden, c.hidden);
    const int filtered = static_cast<int>(std::count(c.hidden.begin(), c.hidden.end(), 1));
    EXPECT_EQ(marks.filtered, filtered);
    EXPECT_EQ(marks.displayed, 5 - filtered);
  }
}

TEST(TrackFilterTest, UnusableFileHidesNothing) {
  ScopedDataDir data;
  // Speeds 0.5 and 7 both lie outside the filter's 1 to 5, so either would be hidden if the
  // altered file were accepted.
  const std::vector<TrackRecord> tracks = MovingTracks({kFiveMotions[0], kFiveMotions[4]});
  EXPECT_EQ(FilterTracksBySavedFilter(tracks).displayed, 2);  // no file
  TrackFilterConfig config;
  config.filters.resize(1);
  config.filters[0].criteria = {Range(kCriterionInclude, kAttributeSpeed, 1, 5)};
  config.selectedIndex = 0;
  config.applied = 1;
  std::vector<unsigned char> bytes = EncodeTrackFilterFile(config);
  // Only the version word changes, to one more than the accepted 0x1FFFF; the rest of the file
  // stays valid, so nothing else can cause the refusal.
  Put<std::int32_t>(bytes, 0, 0x20000);
  WriteFileBytes(data.path() / "track_filter_conf.dat", bytes);
  const TrackFilterMarks marks = FilterTracksBySavedFilter(tracks);
  EXPECT_EQ(marks.filtered, 0);
  EXPECT_EQ(marks.hidden, (std::vector<std::uint8_t>{0, 0}));
}

// A file with two filters laid out by hand.
std::vector<unsigned char> HandWrittenFile() {
  // The size is 53 bytes of header, 348 for a filter with two criteria and 268 for one with none,
  // 669 in total. The vector starts zeroed, so fields not set below read as 0.
  std::vector<unsigned char> b(4 + 40 + 4 + 1 + 4 + (256 + 8 + 4 + 2 * 40) + (256 + 8 + 4));
  Put<std::int32_t>(b, 0, 0x1FFFF);
  Put<std::int32_t>(b, 4, 1);                // pending: Include
  Put<std::int32_t>(b, 8, 4);                // Confidence
  Put<double>(b, 12, 1.5);                   // min
  Put<double>(b, 20, 2.5);                   // max
  Put<std::int32_t>(b, 28, 1);               // confidence min
  Put<std::int32_t>(b, 32, 3);               // confidence max
  Put<std::int32_t>(b, 36, 9);               // number
  b[40] = 1;                                 // selected
  b[41] = 0xAB, b[42] = 0xCD, b[43] = 0xEF;  // padding as it stood
  Put<std::int32_t>(b, 44, 1);               // selected filter
  b[48] = 1;                                 // applied
  Put<std::int32_t>(b, 49, 2);               // filters
  // The first filter starts at 53, which puts its time at 53 + 256 = 309, its criteria count at
  // 317 and its first criterion at 321.
  PutText(b, 53, "slow movers");
  Put<std::int64_t>(b, 309, 1705201200);
  Put<std::int32_t>(b, 317, 2);
  Put<std::int32_t>(b, 321, 1);  // Include
  Put<std::int32_t>(b, 325, 0);  // Speed
  Put<double>(b, 329, 1.0);
  Put<double>(b, 337, 5.0);
  Put<std::int32_t>(b, 353, 1);
  // The second criterion starts 40 bytes after the first, at 361.
  Put<std::int32_t>(b, 361, 0);  // Exclude
  Put<std::int32_t>(b, 365, 1);  // PA
  Put<double>(b, 369, 350.0);
  Put<double>(b, 377, 10.0);
  Put<std::int32_t>(b, 393, 2);
  // This is the first padding byte of the second criterion, 361 + 37; a nonzero value shows
  // whether padding survives.
  b[398] = 0x11;
  PutText(b, 401, "empty");
  // The count after this time, at 665, stays zero, so the second filter has no criteria.
  Put<std::int64_t>(b, 657, -1);
  return b;
}

TEST(TrackFilterTest, FileAtItsOffsetsReadsBackIdentical) {
  ScopedDataDir data;
  const auto path = data.path() / "track_filter_conf.dat";
  const std::vector<unsigned char> bytes = HandWrittenFile();
  WriteFileBytes(path, bytes);
  TrackFilterConfig config;
  ASSERT_TRUE(LoadTrackFilterConfig(config));

  TrackFilterCriterion pending = Levels(kCriterionInclude, 1, 3);
  // A confidence criterion does not use min and max, yet they must come back from the file
  // unchanged.
  pending.min = 1.5, pending.max = 2.5, pending.number = 9, pending.selected = 1;
  pending.padding = {0xAB, 0xCD, 0xEF};
  EXPECT_EQ(config.pending, pending);
  EXPECT_EQ(config.selectedIndex, 1);
  EXPECT_EQ(config.applied, 1);
  ASSERT_EQ(config.filters.size(), 2u);
  EXPECT_EQ(config.filters[0].label, "slow movers");
  EXPECT_EQ(config.filters[0].createdUtc, 1705201200);
  TrackFilterCriterion speed = Range(kCriterionInclude, kAttributeSpeed, 1, 5);
  speed.number = 1;
  TrackFilterCriterion pa = Range(kCriterionExclude, kAttributePA, 350, 10);
  pa.number = 2;
  pa.padding = {0x11, 0, 0};
  EXPECT_EQ(config.filters[0].criteria, (std::vector{speed, pa}));
  EXPECT_EQ(config.filters[1].label, "empty");
  EXPECT_EQ(config.filters[1].createdUtc, -1);
  EXPECT_TRUE(config.filters[1].criteria.empty());

  // With the file removed, the bytes compared below can only come from the save. They match only
  // if padding, unused ranges and the zeros after each label are written as they were read.
  std::filesystem::remove(path);
  ASSERT_TRUE(SaveTrackFilterConfig(config));
  EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST(TrackFilterTest, BadFilesGiveTheDefaults) {
  const std::vector<unsigned char> good = HandWrittenFile();
  struct Case {
    const char* name;
    std::size_t length;
    std::size_t offset;  // an int32 written there, when value is set
    std::optional<std::int32_t> value;
  };
  // The cuts at 100 and 380 already fail the filter count check, since two filters need 536 bytes
  // after offset 53. Losing just the last byte passes that check and fails in ReadFilter, where
  // the second filter finds 267 bytes instead of 268. The patched cases keep the full length, so
  // only the changed number can be refused.
  const Case cases[] = {
      {"empty", 0, 0, {}},
      {"other version", good.size(), 0, 0x20000},
      {"cut in the pending criterion", 30, 0, {}},
      {"cut before the count", 50, 0, {}},
      {"cut in a label", 100, 0, {}},
      {"cut in a criterion", 380, 0, {}},
      {"last filter cut short", good.size() - 1, 0, {}},
      {"negative filter count", good.size(), 49, -1},
      {"filter count past the file", good.size(), 49, 0x7FFFFFFF},
      {"criteria count past the file", good.size(), 317, 0x10000000},
      {"negative criteria count", good.size(), 317, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> bytes(good.begin(), good.begin() + c.length);
    if (c.value) Put<std::int32_t>(bytes, c.offset, *c.value);
    TrackFilterConfig config;
    // A value other than the default is set first, so the comparison below fails if decoding
    // leaves the old settings in place.
    config.applied = 1;
    EXPECT_FALSE(DecodeTrackFilterFile(bytes, config));
    EXPECT_EQ(config, TrackFilterConfig{});
  }
  ScopedDataDir data;
  TrackFilterConfig config;
  config.selectedIndex = 3;
  EXPECT_FALSE(LoadTrackFilterConfig(config));  // no file
  EXPECT_EQ(config, TrackFilterConfig{});
}

}  // namespace
