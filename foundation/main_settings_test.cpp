#include "foundation/main_settings.h"

#include <gtest/gtest.h>

#include "foundation/binary_io.h"
#include "tests/test_support.h"

using varnu::test::ReadFileBytes;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

namespace {

TEST(MainSettingsFile, DefaultsAtTheirOffsets) {
  std::vector<unsigned char> bytes = EncodeMainSettings(MainSettings{});
  ASSERT_EQ(bytes.size(), kMainSettingsSize);
  ByteReader r(bytes);
  auto at = [&](size_t offset) { return ByteReader(std::span(bytes).subspan(offset)); };
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(at(8).Double(), 0.4);
  const std::int32_t ints[] = {24, 18, 16, 7, 7, 7, 100};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(at(16 + 4 * i).Int32(), ints[i]) << i;
  EXPECT_EQ(bytes[44], 0);
  EXPECT_EQ(bytes[45], 1);
  EXPECT_EQ(bytes[46], 1);
  EXPECT_EQ(at(48).Int32(), 5);
  EXPECT_EQ(at(56).Double(), 1.0);
  EXPECT_EQ(at(64).Double(), 15.0);
  EXPECT_EQ(at(72).Double(), 5.0);
  EXPECT_EQ(bytes[80], 1);
  EXPECT_EQ(bytes[81], 1);
  EXPECT_EQ(bytes[82], 0);
  EXPECT_TRUE(std::all_of(bytes.begin() + 83, bytes.end(), [](unsigned char b) { return !b; }));
}

TEST(MainSettingsFile, ShortFileFillsOnlyWhatItHolds) {
  TempDir dir;
  const std::string path = dir.str() + "/settings.dat";
  // 100 bytes: the device index 3, then zeros, so every field up to byte 99 reads zero.
  std::vector<unsigned char> head(100, 0);
  head[0] = 3;
  WriteFileBytes(path, head);
  MainSettings s = LoadMainSettings(path);
  EXPECT_EQ(s.openClDeviceIndex, 3);
  EXPECT_EQ(s.detectionThreshold, 0.0);
  EXPECT_FALSE(s.skipImageAlignment);
  std::vector<unsigned char> saved = EncodeMainSettings(s);
  std::vector<unsigned char> defaults = EncodeMainSettings(MainSettings{});
  EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 100, head.begin()));
  EXPECT_TRUE(std::equal(saved.begin() + 100, saved.end(), defaults.begin() + 100));
  EXPECT_EQ(LoadMainSettings(dir.str() + "/missing.dat").alignmentRadius, 100);
}

TEST(MainSettingsFile, ReservedBytesWrittenBackAsRead) {
  TempDir dir;
  const std::string path = dir.str() + "/settings.dat";
  std::vector<unsigned char> bytes(kMainSettingsSize + 10);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  for (size_t flag : {44, 45, 46, 80, 81, 82}) bytes[flag] = 1;
  WriteFileBytes(path, bytes);
  ASSERT_TRUE(SaveMainSettings(LoadMainSettings(path), path));
  bytes.resize(kMainSettingsSize);
  EXPECT_EQ(ReadFileBytes(path), bytes);
}

}  // namespace
