#include "viewer/blink_stacks.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(BlinkStacksTest, RateTableAndTexts) {
  const std::int32_t expected[] = {-1,  50,  100,  150,  200,  250,  300,  400,
                                   500, 750, 1000, 1500, 2000, 2500, 3000, -1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(AnimationIntervalMs(i), expected[i]) << i;
  EXPECT_EQ(AnimationIntervalMs(-1), -1);
  EXPECT_EQ(BlinkRateText(0), "None");
  EXPECT_EQ(BlinkRateText(7), "400 ms");
  EXPECT_EQ(BlinkRateText(14), "3000 ms");
}

TEST(BlinkStacksTest, SettingsFileIsNineBytesAndOtherVersionsAreIgnored) {
  varnu::test::ScopedDataDir data;
  BlinkSettings s;
  s.rateIndex = 11;
  s.followTarget = 1;
  SaveBlinkSettings(s);
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "blink_conf.dat");
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[2], 0x02);  // 0x20000 little-endian
  EXPECT_EQ(bytes[4], 11);
  EXPECT_EQ(bytes[8], 1);
  BlinkSettings read;
  ASSERT_TRUE(LoadBlinkSettings(read));
  EXPECT_EQ(read, s);

  std::vector<unsigned char> other = bytes;
  other[2] = 0x01;
  BlinkSettings kept;
  kept.rateIndex = 3;
  EXPECT_FALSE(DecodeBlinkSettings(other, kept));
  EXPECT_EQ(kept.rateIndex, 3);
  EXPECT_FALSE(DecodeBlinkSettings(std::span(bytes).first(6), kept));
}

TEST(BlinkStacksTest, SnapshotZoomChoiceRoundTrips) {
  varnu::test::ScopedDataDir data;
  std::int32_t choice = 7;
  EXPECT_FALSE(LoadSnapshotZoomChoice(choice));
  EXPECT_EQ(choice, 7);
  SaveSnapshotZoomChoice(1);
  EXPECT_EQ(varnu::test::ReadFileBytes(data.path() / "snapshot_viewer_conf.dat").size(), 8u);
  ASSERT_TRUE(LoadSnapshotZoomChoice(choice));
  EXPECT_EQ(choice, 1);
}

TEST(BlinkStacksTest, SnapshotNames) {
  EXPECT_EQ(TrackSnapshotFolder("/out", false, 12), "/out/tracks/t00012");
  EXPECT_EQ(TrackSnapshotFolder("/out", true, 3), "/out/tracks-cm/t00003");
  EXPECT_EQ(StackSnapshotName(2, 1, false, true), "z02_s01.png");
  EXPECT_EQ(StackSnapshotName(4, 2, false, false), "z04_s02_mean.png");
  EXPECT_EQ(StackSnapshotName(2, 0, true, true), "z02_full_stack.png");
  EXPECT_EQ(StackSnapshotName(4, 0, true, false), "z04_full_stack_mean.png");
  EXPECT_EQ(SnapshotFileName(0), "z02_s00.png");
  EXPECT_EQ(SnapshotFileName(2), "z02_s02.png");
  EXPECT_EQ(SnapshotFileName(3), "z04_s00.png");
  EXPECT_EQ(SnapshotFileName(5), "z04_s02.png");
}

}  // namespace
