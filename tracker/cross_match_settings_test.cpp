#include "tracker/cross_match_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

std::vector<unsigned char> HandMadeFile(std::int32_t version) {
  std::vector<unsigned char> bytes(4 + kCrossMatchSettingsBytes, 0);
  Put<std::int32_t>(bytes, 0, version);
  std::memcpy(bytes.data() + 4, "/data/a", 7);
  std::memcpy(bytes.data() + 4 + 4096, "/data/b", 7);
  bytes[4 + 8192] = 1;
  Put(bytes, 4 + 8200, 2.5);
  Put(bytes, 4 + 8208, 1.5);
  Put(bytes, 4 + 8216, 3.0);
  Put(bytes, 4 + 8224, 7.0);
  return bytes;
}

TEST(CrossMatchSettings, LayoutMatchesDocumentedOffsets) {
  const CrossMatchSettings s{"/data/a", "/data/b", true, 2.5, 1.5, 3.0, 7.0};
  EXPECT_EQ(EncodeCrossMatchSettingsFile(s), HandMadeFile(kCrossMatchSettingsVersion));
  EXPECT_EQ(DecodeCrossMatchSettingsFile(HandMadeFile(kCrossMatchSettingsVersion)), s);
  EXPECT_FALSE(DecodeCrossMatchSettingsFile(HandMadeFile(0x20000)));
  auto shortFile = HandMadeFile(kCrossMatchSettingsVersion);
  shortFile.pop_back();
  EXPECT_FALSE(DecodeCrossMatchSettingsFile(shortFile));
}

TEST(CrossMatchSettings, SavedAndLoadedThroughTheDataFolder) {
  ScopedDataDir data;
  EXPECT_FALSE(LoadCrossMatchSettings());
  CrossMatchSettings s;
  s.firstRoot = std::string(5000, 'x');  // cut to the field
  ASSERT_TRUE(SaveCrossMatchSettings(s));
  const auto loaded = LoadCrossMatchSettings();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->firstRoot, std::string(4095, 'x'));
  EXPECT_EQ(loaded->timeTolerance, 5.0);
  WriteFileBytes(data.path() / "settings_cross_match.dat", HandMadeFile(0x1fffe));
  EXPECT_FALSE(LoadCrossMatchSettings());
}

}  // namespace
