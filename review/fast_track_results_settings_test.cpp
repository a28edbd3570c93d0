#include "review/fast_track_results_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using review::FastTrackResultsSettings;
using varnu::test::Put;

// The documented offsets, written by hand after the version word.
std::vector<unsigned char> HandWritten(std::int32_t version) {
  std::vector<unsigned char> bytes(4 + 64, 0);
  Put<std::int32_t>(bytes, 0, version);
  bytes[4 + 0] = 0;  // double-click
  bytes[4 + 1] = 0;  // enable animation
  bytes[4 + 2] = 1;  // all hits
  bytes[4 + 3] = 0;  // follow
  Put<std::int32_t>(bytes, 4 + 4, 1500);
  bytes[4 + 40] = 1;  // colorize
  return bytes;
}

TEST(FastTrackResultsSettingsTest, RecordReadsAtItsOffsetsAndWritesBackTheSame) {
  const auto bytes = HandWritten(0x20005);
  FastTrackResultsSettings s;
  ASSERT_TRUE(review::DecodeFastTrackResultsSettingsFile(bytes, s));
  EXPECT_EQ(s.doubleClickToAnimate, 0);
  EXPECT_EQ(s.enableAnimation, 0);
  EXPECT_EQ(s.animateAllHits, 1);
  EXPECT_EQ(s.followObject, 0);
  EXPECT_EQ(s.intervalMs, 1500);
  EXPECT_EQ(s.colorizeConfidence, 1);
  EXPECT_EQ(review::EncodeFastTrackResultsSettingsFile(s), bytes);
}

TEST(FastTrackResultsSettingsTest, AnotherVersionOrAShortOrMissingFileGivesTheDefaults) {
  varnu::test::ScopedDataDir data;
  FastTrackResultsSettings s;
  EXPECT_FALSE(review::DecodeFastTrackResultsSettingsFile(HandWritten(0x20004), s));
  EXPECT_EQ(s.doubleClickToAnimate, 1);
  EXPECT_EQ(s.enableAnimation, 1);
  EXPECT_EQ(s.animateAllHits, 0);
  EXPECT_EQ(s.followObject, 1);
  EXPECT_EQ(s.intervalMs, 500);
  EXPECT_EQ(s.colorizeConfidence, 0);
  auto shorter = HandWritten(0x20005);
  shorter.pop_back();
  EXPECT_FALSE(review::DecodeFastTrackResultsSettingsFile(shorter, s));
  EXPECT_EQ(s, FastTrackResultsSettings{});
  EXPECT_FALSE(review::LoadFastTrackerResultsSettings(s));

  varnu::test::WriteFileBytes(DataFolderFile(review::kFastTrackResultsSettingsFile),
                              HandWritten(0x20005));
  ASSERT_TRUE(review::LoadFastTrackerResultsSettings(s));
  EXPECT_EQ(s.intervalMs, 1500);
  s.intervalMs = 250;
  review::SaveFastTrackerResultsSettings(s);
  FastTrackResultsSettings back;
  ASSERT_TRUE(review::LoadFastTrackerResultsSettings(back));
  EXPECT_EQ(back, s);
}

}  // namespace
