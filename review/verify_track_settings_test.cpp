#include "review/verify_track_settings.h"

#include <gtest/gtest.h>

namespace {

using review::VerifyTrackSettings;

TEST(VerifyTrackSettingsTest, RecordLayoutAndDefaults) {
  VerifyTrackSettings s;
  s.advancedMode = 1;
  s.padding = {7, 8, 9};
  s.substackPhotometry = 0;
  s.stacks = 5;
  s.observations = 25;
  s.reserved[55] = 0xab;
  const auto bytes = review::EncodeVerifyTrackSettingsFile(s);
  ASSERT_EQ(bytes.size(), 4u + 72u);
  EXPECT_EQ(bytes[0], 0x09);
  EXPECT_EQ(bytes[2], 0x02);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[5], 7);
  EXPECT_EQ(bytes[12], 5);   // stacks
  EXPECT_EQ(bytes[16], 25);  // observations
  EXPECT_EQ(bytes[75], 0xab);
  VerifyTrackSettings back;
  ASSERT_TRUE(review::DecodeVerifyTrackSettingsFile(bytes, back));
  EXPECT_EQ(back, s);

  auto other = bytes;
  other[0] = 0x08;  // 0x20008
  EXPECT_FALSE(review::DecodeVerifyTrackSettingsFile(other, back));
  EXPECT_EQ(back, VerifyTrackSettings{});
  EXPECT_EQ(back.substackPhotometry, review::kPhotometryFast);
  EXPECT_EQ(back.stacks, 3);
  EXPECT_EQ(back.observations, 3);
  auto shorter = bytes;
  shorter.pop_back();
  EXPECT_FALSE(review::DecodeVerifyTrackSettingsFile(shorter, back));
}

}  // namespace
