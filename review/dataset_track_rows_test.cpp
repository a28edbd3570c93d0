#include "review/dataset_track_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using review::DatasetTrackRow;

DatasetTrackRow Row(int track, int confidence, bool known, double pa = 0.0) {
  DatasetTrackRow r;
  r.trackNumber = track;
  r.confidence = confidence;
  r.known = known;
  r.positionAngle = pa;
  if (known) r.objectName = "Eros";
  return r;
}

std::vector<int> Tracks(const std::vector<DatasetTrackRow>& rows) {
  std::vector<int> t;
  for (const auto& r : rows) t.push_back(r.trackNumber);
  return t;
}

TEST(DatasetTrackRows, FilterByConfidenceAndKnown) {
  review::DatasetEntry entry;
  entry.tracks[review::kListAll] = {Row(1, 4, true), Row(2, 4, false), Row(3, 3, true),
                                    Row(4, 2, false), Row(5, 1, true)};
  struct Case {
    review::DatasetTrackFilter filter;
    std::vector<int> tracks;
  };
  const Case cases[] = {
      {{0, true, true}, {1, 2, 3, 4, 5}}, {{4, true, true}, {1, 2}},
      {{3, true, true}, {1, 2, 3}},       {{0, false, true}, {2, 4}},
      {{0, true, false}, {1, 3, 5}},      {{2, false, false}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tracks(review::VisibleTrackRows(entry, c.filter)), c.tracks)
        << c.filter.minimumConfidence << c.filter.showKnown << c.filter.showUnknown;
}

TEST(DatasetTrackRows, TextsAndConfidenceColours) {
  DatasetTrackRow r = Row(9, 3, false, 270.0);
  r.speed = 1.5;
  const auto texts = review::MakeDatasetTrackRowTexts(r, 4);
  EXPECT_EQ(texts, (review::DatasetTrackRowTexts{"5", "1.50", "270.00", "Med", "---", "---"}));
  const std::pair<int, const char*> names[] = {{4, "High"}, {2, "Low"}, {1, "None"}, {0, "---"}};
  for (auto [conf, text] : names)
    EXPECT_EQ(review::MakeDatasetTrackRowTexts(Row(1, conf, false), 0)[3], text);
  const std::pair<int, std::uint32_t> colours[] = {
      {1, 0xAAAFBF}, {2, 0x728CF8}, {3, 0x73F7E2}, {4, 0x7CF773}};
  for (auto [conf, colour] : colours) {
    EXPECT_EQ(review::DatasetTrackConfidenceBackground(conf, 3), colour) << conf;
    EXPECT_EQ(review::DatasetTrackConfidenceBackground(conf, 2), std::nullopt);
  }
  EXPECT_EQ(review::DatasetTrackConfidenceBackground(5, 3), std::nullopt);
}

TEST(DatasetTrackRows, PositionAngleSortsByDistanceFromNorth) {
  EXPECT_DOUBLE_EQ(review::PositionAngleDistance(350.0), 10.0);
  EXPECT_DOUBLE_EQ(review::PositionAngleDistance(10.0), 10.0);
  EXPECT_DOUBLE_EQ(review::PositionAngleDistance(180.0), 180.0);
  EXPECT_EQ(review::CompareDatasetTrackRows(Row(1, 1, 0, 359.0), Row(2, 1, 0, 1.0), 2), 0);
  std::vector<DatasetTrackRow> rows = {Row(1, 1, 0, 180.0), Row(2, 1, 0, 359.0), Row(3, 1, 0, 1.0)};
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return review::CompareDatasetTrackRows(a, b, 2) < 0;
  });
  EXPECT_EQ(Tracks(rows), (std::vector<int>{2, 3, 1}));
}

TEST(DatasetTrackRows, TextColumnsCompareByteByByte) {
  DatasetTrackRow a, b;
  a.objectNumber = "433";
  b.objectNumber = "99942";
  a.objectName = "Z";
  b.objectName = "a";
  EXPECT_EQ(review::CompareDatasetTrackRows(a, b, 4), -1);
  EXPECT_EQ(review::CompareDatasetTrackRows(a, b, 5), -1);
  EXPECT_EQ(review::CompareDatasetTrackRows(b, a, 5), 1);
}

}  // namespace
