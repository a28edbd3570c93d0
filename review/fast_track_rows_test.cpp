#include "review/fast_track_rows.h"

#include <gtest/gtest.h>

#include "foundation/orbit_record.h"

namespace {

FastTrackRecord PlainTrack() {
  FastTrackRecord t;
  t.RowNumber = 3;
  t.Rate = 12.345f;
  t.PA = 270.04f;
  t.HitImage[0] = 4;
  t.HitX[0] = 101.6f;
  t.HitY[0] = 55.4f;
  t.HitCount = 3;
  t.Score = 26000.4f;
  t.ConfidenceClass = 3;
  return t;
}

OrbitRecord Asteroid() {
  OrbitRecord o;
  o.numberText = "(433)";
  o.name = "Eros";
  o.computedSpeed = 30.5;
  o.computedAngle = 100.25;
  return o;
}

SatMatch Match(float distance) {
  SatMatch m;
  m.distance = distance;
  return m;
}

TEST(FastTrackRowsTest, UnmatchedTrackShowsDashesAndItsOwnValues) {
  const auto row = review::MakeFastTrackRowTexts(PlainTrack());
  const review::FastTrackRowTexts expected = {"3",   "12.35", "270.0", "---",  "---", "---",
                                              "---", "---",   "---",   "Img5", "102", "55",
                                              "3",   "26000", "Med",   "---"};
  EXPECT_EQ(row, expected);
}

TEST(FastTrackRowsTest, FindDistanceShowsDashesUntilMeasuredAndTheDistanceBelowTheStoredValue) {
  FastTrackRecord t = PlainTrack();
  for (auto [stored, text] :
       {std::pair{0.0, "---"}, {0.999, "---"}, {1.0, "0.00"}, {3.256, "2.26"}}) {
    t.MatchValue = stored;
    EXPECT_EQ(review::MakeFastTrackRowTexts(t)[15], text) << stored;
  }
}

TEST(FastTrackRowsTest, KnownObjectThenSatelliteFillTheObjectColumns) {
  const OrbitRecord eros = Asteroid();
  FastTrackRecord t = PlainTrack();
  t.KnownMatch = &eros;
  t.KnownDistance = 0.1234f;
  auto row = review::MakeFastTrackRowTexts(t);
  EXPECT_EQ(std::vector<std::string>(row.begin() + 3, row.begin() + 9),
            (std::vector<std::string>{"30.50", "100.2", "(433)", "Eros", "0.123", "n/a"}));

  // A satellite text without matches leaves the known object shown.
  t.SatName = "25544";
  t.SatDesignation = "ISS (ZARYA)";
  t.SatRate = 1800.0f;
  t.SatPA = 45.0f;
  t.SatTimeOffset = -2.5f;
  EXPECT_EQ(review::MakeFastTrackRowTexts(t)[5], "(433)");
  t.SatMatches = {Match(0.5f), Match(2.0f)};
  row = review::MakeFastTrackRowTexts(t);
  EXPECT_EQ(
      std::vector<std::string>(row.begin() + 3, row.begin() + 9),
      (std::vector<std::string>{"1800.00", "45.0", "25544", "ISS (ZARYA)", "0.500", "L 2.5"}));
  t.SatTimeOffset = 1.25f;
  EXPECT_EQ(review::MakeFastTrackRowTexts(t)[8], "E 1.2");
}

TEST(FastTrackRowsTest, SortKeysByColumn) {
  const OrbitRecord eros = Asteroid();
  FastTrackRecord a = PlainTrack(), b = PlainTrack();
  EXPECT_EQ(review::CompareFastTrackRows(a, b, 13), 0);
  b.Score = 30000;
  EXPECT_LT(review::CompareFastTrackRows(a, b, 13), 0);
  EXPECT_GT(review::CompareFastTrackRows(b, a, 13), 0);

  // Texts: a present one before a missing one; bytes compare unsigned.
  a.KnownMatch = &eros;
  EXPECT_LT(review::CompareFastTrackRows(a, b, 5), 0);
  EXPECT_GT(review::CompareFastTrackRows(b, a, 5), 0);
  EXPECT_EQ(review::CompareFastTrackRows(PlainTrack(), PlainTrack(), 6), 0);
  b.SatName = "\xe9t\xe9";
  b.SatDesignation = "Z";
  EXPECT_LT(review::CompareFastTrackRows(a, b, 5), 0);  // '(' < 0xe9

  // The satellite's speed counts once a satellite text is there, matches or not.
  b.SatRate = 10.0f;
  EXPECT_GT(review::CompareFastTrackRows(a, b, 3), 0);  // 30.5 > 10
  // The distance takes the satellite's only with matches.
  a.KnownDistance = 1.0f;
  b.KnownDistance = 0.0f;
  EXPECT_GT(review::CompareFastTrackRows(a, b, 7), 0);
  b.SatMatches = {Match(5.0f)};
  EXPECT_LT(review::CompareFastTrackRows(a, b, 7), 0);

  a.MatchValue = 2.0;
  b.MatchValue = 0.0;
  EXPECT_GT(review::CompareFastTrackRows(a, b, 15), 0);
  b.HitImage[0] = 9;
  EXPECT_LT(review::CompareFastTrackRows(a, b, 9), 0);
}

TEST(FastTrackRowsTest, ConfidenceCellColoursOnlyWhenAskedAndComputed) {
  EXPECT_EQ(review::FastTrackConfidenceBackground(2, 14, true), 0x00728CF8u);
  EXPECT_EQ(review::FastTrackConfidenceBackground(4, 14, true), 0x007CF773u);
  EXPECT_FALSE(review::FastTrackConfidenceBackground(4, 14, false));
  EXPECT_FALSE(review::FastTrackConfidenceBackground(4, 13, true));
  EXPECT_FALSE(review::FastTrackConfidenceBackground(0, 14, true));
  EXPECT_EQ(review::FastTrackCounterText(1, 0), "Track 1/0");
}

}  // namespace
