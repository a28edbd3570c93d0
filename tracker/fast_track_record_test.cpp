#include "tracker/fast_track_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

template <typename T>
T At(const FastTrackBlock& block, std::size_t offset) {
  T value;
  std::memcpy(&value, block.data() + offset, sizeof(T));
  return value;
}

TEST(FastTrackRecordTest, StoredFieldsSitAtTheirOffsets) {
  FastTrackRecord r;
  r.HitRA[4] = 12.5;
  r.HitDec[0] = -3.25;
  r.VelY = 0.75;
  r.MatchValue = 2.0;
  r.Score = 26000.0f;
  r.PA = 999.0f;
  r.HitSignal[4] = 7.5f;
  r.AddedByHand = 1;
  r.Accepted = 1;
  r.HitX[1] = 101.0f;
  r.HitImage[2] = 7;
  r.StepDirection[3] = 45.0f;
  r.ConfidenceClass = 3;
  r.HitCount = 5;
  r.StartY = -12;
  r.SatName = "GPS";  // not stored
  FastTrackBlock b = EncodeFastTrack(r);
  EXPECT_EQ(At<double>(b, 48 + 4 * 8), 12.5);
  EXPECT_EQ(At<double>(b, 88), -3.25);
  EXPECT_EQ(At<double>(b, 168), 0.75);
  EXPECT_EQ(At<double>(b, 176), 2.0);
  EXPECT_EQ(At<float>(b, 240), 26000.0f);
  EXPECT_EQ(At<float>(b, 248), 999.0f);
  EXPECT_EQ(At<float>(b, 352 + 16), 7.5f);
  EXPECT_EQ(b[374], 1);
  EXPECT_EQ(b[375], 1);
  EXPECT_EQ(At<float>(b, 380), 101.0f);
  EXPECT_EQ(At<std::int32_t>(b, 424), 7);
  EXPECT_EQ(At<float>(b, 468), 45.0f);
  EXPECT_EQ(At<std::int32_t>(b, 484), 3);
  EXPECT_EQ(At<std::int32_t>(b, 488), 5);
  EXPECT_EQ(At<std::int32_t>(b, 500), -12);
  for (std::size_t i = 0; i < 48; ++i) EXPECT_EQ(b[i], 0) << i;
  for (std::size_t i = 128; i < 152; ++i) EXPECT_EQ(b[i], 0) << i;

  FastTrackRecord back = DecodeFastTrack(b);
  EXPECT_FALSE(back.SatName.has_value());
  EXPECT_EQ(EncodeFastTrack(back), b);
}

TEST(FastTrackRecordTest, PointerBytesOfAFileAreIgnored) {
  FastTrackBlock b{};
  for (std::size_t i = 0; i < 48; ++i) b[i] = 0xff;
  for (std::size_t i = 128; i < 152; ++i) b[i] = 0xff;
  FastTrackRecord r = DecodeFastTrack(b);
  EXPECT_EQ(r.KnownMatch, nullptr);
  EXPECT_TRUE(r.SatMatches.empty());
  EXPECT_FALSE(r.IsMatched());
}

TEST(FastTrackRecordTest, SortKeepsTiesInOrder) {
  FastTrackList list;
  for (float s : {5.0f, 9.0f, 5.0f, 7.0f}) {
    list.emplace_back().Score = s;
    list.back().RowNumber = static_cast<int>(list.size());
  }
  SortFastTracksByScore(list);
  std::vector<int> rows;
  for (const auto& r : list) rows.push_back(r.RowNumber);
  EXPECT_EQ(rows, (std::vector<int>{2, 4, 1, 3}));
}

}  // namespace
