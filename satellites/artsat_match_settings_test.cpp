#include "satellites/artsat_match_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr double kDefaults[10] = {80, 120, 1.2, 15, 80, 300, 1.3, 30, 2, 45};

// The ten doubles in file order.
std::array<double, 10> Values(const ArtSatMatchSettings& s) {
  return {s.spaceTrackMaxCrossTrack, s.spaceTrackMaxAlongTrack, s.spaceTrackMaxSpeedRatio,
          s.spaceTrackMaxDeltaPa,    s.otherMaxCrossTrack,      s.otherMaxAlongTrack,
          s.otherMaxSpeedRatio,      s.otherMaxDeltaPa,         s.manualMaxSpeedRatio,
          s.manualMaxDeltaPa};
}

void ExpectDefaults(const ArtSatMatchSettings& s) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Values(s)[i], kDefaults[i]) << i;
  EXPECT_EQ(s.useSpaceTrack, 1);
  EXPECT_EQ(s.useTlePropagator, 0);
  EXPECT_EQ(s.useTavrel, 1);
  for (std::uint8_t b : s.reserved) EXPECT_EQ(b, 0);
}

// A file written by hand at the documented offsets.
std::vector<unsigned char> HandWrittenFile(std::int32_t version) {
  std::vector<unsigned char> bytes(4 + 144, 0);
  Put(bytes, 0, version);
  for (int i = 0; i < 10; ++i) Put(bytes, 4 + 8 * i, 0.5 + i);
  bytes[84] = 0;
  bytes[85] = 1;
  bytes[86] = 0;
  bytes[147] = 0x5a;
  return bytes;
}

TEST(ArtSatMatchSettingsTest, WithoutAFileLoadGivesTheDefaults) {
  ScopedDataDir data;
  ArtSatMatchSettings s;
  s.otherMaxAlongTrack = 1;
  EXPECT_FALSE(ArtSatMatchSettings::Load(s));
  ExpectDefaults(s);
  s.useTavrel = 0;
  s.reserved[3] = 9;
  ArtSatMatchSettings::SetDefaults(s);
  ExpectDefaults(s);
}

TEST(ArtSatMatchSettingsTest, ReadsTheRecordAtItsOffsetsOnlyWithItsVersion) {
  struct Case {
    std::int32_t version;
    std::size_t size;
    bool loaded;
  } cases[] = {{0x2000d, 148, true},
               {0x2000c, 148, false},
               {0x2000e, 148, false},
               {0x2000d, 147, false},
               {0x2000d, 400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    ScopedDataDir data;
    std::vector<unsigned char> bytes = HandWrittenFile(c.version);
    bytes.resize(c.size, 0x77);
    WriteFileBytes(DataFolderFile("/settings_artsat_match.dat"), bytes);
    ArtSatMatchSettings s;
    EXPECT_EQ(ArtSatMatchSettings::Load(s), c.loaded);
    if (!c.loaded) {
      ExpectDefaults(s);
      continue;
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Values(s)[i], 0.5 + i) << i;
    EXPECT_EQ(s.useSpaceTrack, 0);
    EXPECT_EQ(s.useTlePropagator, 1);
    EXPECT_EQ(s.useTavrel, 0);
    EXPECT_EQ(s.reserved[60], 0x5a);
  }
}

TEST(ArtSatMatchSettingsTest, SaveWritesVersionAndRecord) {
  ScopedDataDir data;
  ArtSatMatchSettings s;
  s.spaceTrackMaxAlongTrack = 0.0;
  s.manualMaxDeltaPa = 12.5;
  s.useTlePropagator = 1;
  ArtSatMatchSettings::Save(s);
  const std::vector<unsigned char> bytes = ReadFileBytes(data.path() / "settings_artsat_match.dat");
  std::vector<unsigned char> expected = HandWrittenFile(0x2000d);
  for (int i = 0; i < 10; ++i) Put(expected, 4 + 8 * i, Values(s)[i]);
  expected[84] = 1;
  expected[85] = 1;
  expected[86] = 1;
  expected[147] = 0;
  EXPECT_EQ(bytes, expected);
  ArtSatMatchSettings back;
  EXPECT_TRUE(ArtSatMatchSettings::Load(back));
  EXPECT_EQ(back, s);
}

}  // namespace
