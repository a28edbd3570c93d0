#include "astrometry/plate_solve_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "foundation/binary_io.h"
#include "foundation/override_file.h"
#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

using varnu::test::Put;
using varnu::test::PutText;

// A file laid out field by field at its documented offsets.
std::vector<unsigned char> SettingsFileBytes(std::int32_t version) {
  std::vector<unsigned char> b(4724, 0);
  Put<std::int32_t>(b, 0, version);
  b[6] = b[7] = 1;
  Put<std::int32_t>(b, 8, 3);     // downsample
  Put<std::int32_t>(b, 12, 1);    // extraction mode
  Put<std::int32_t>(b, 16, 77);   // reserved, kept
  Put<double>(b, 20, 0.75);       // lower scale
  Put<double>(b, 28, 2.5);        // upper scale
  b[36] = 0;                      // narrow search
  Put<double>(b, 44, 4.25);       // search radius
  PutText(b, 52, "/opt/solver");  // solver folder
  b[4148] = 1;                    // mode selectable
  PutText(b, 4149, "(10 20 30, -5 00 00)");
  Put<std::int32_t>(b, 4700, 3);  // reference image: last
  Put<std::int32_t>(b, 4704, 1);  // expected position from the text
  b[4716] = 1;                    // solve all
  return b;
}

// The automatic run's plate-solve keys, each at its default.
void RegisterPlateSolveKeys(CConfig& config) {
  for (const OverrideKey& k : OverrideKeys())
    if (k.key.starts_with("PLTSVR_")) config.AddParameter(k.key, false, kOverrideCurrentValue);
}

PlateSolveSettings StoredSettings() {
  PlateSolveSettings s;
  s.downsample = 3;
  s.extractMode = 1;
  s.reserved16 = 77;
  s.scaleLower = 0.75;
  s.scaleUpper = 2.5;
  s.narrowSearch = false;
  s.searchRadius = 4.25;
  s.solverFolder = "/opt/solver";
  s.expectedText = "(10 20 30, -5 00 00)";
  s.refImageChoice = 3;
  s.expectedSource = 1;
  s.solveAll = true;
  return s;
}

TEST(PlateSolveSettings, FileRoundTripAtTheDocumentedOffsets) {
  const auto bytes = SettingsFileBytes(kPlateSolveSettingsVersion);
  const auto decoded = DecodePlateSolveSettingsFile(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, StoredSettings());
  EXPECT_EQ(EncodePlateSolveSettingsFile(*decoded), bytes);

  const auto defaults = EncodePlateSolveSettingsFile(PlateSolveSettings{});
  ASSERT_EQ(defaults.size(), 4724u);
  ASSERT_TRUE(DecodePlateSolveSettingsFile(defaults));
  EXPECT_EQ(*DecodePlateSolveSettingsFile(defaults), PlateSolveSettings{});
  double lower = 0, radius = 0;
  std::memcpy(&lower, defaults.data() + 20, 8);
  std::memcpy(&radius, defaults.data() + 44, 8);
  EXPECT_EQ(lower, 0.2);
  EXPECT_EQ(radius, 15.0);
  EXPECT_EQ(defaults[36], 1);
  EXPECT_EQ(defaults[4148], 1);
  EXPECT_EQ(defaults[4700], 1);
}

TEST(PlateSolveSettings, VersionsAndShortFiles) {
  auto older = SettingsFileBytes(kPlateSolveSettingsOlderVersion);
  auto decoded = DecodePlateSolveSettingsFile(older);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->extractMode, 2);  // the older files had no automatic entry
  for (std::int32_t version : {0x20005, 0x20008}) {
    EXPECT_FALSE(DecodePlateSolveSettingsFile(SettingsFileBytes(version))) << version;
  }
  auto shortFile = SettingsFileBytes(kPlateSolveSettingsVersion);
  shortFile.pop_back();
  EXPECT_FALSE(DecodePlateSolveSettingsFile(shortFile));
}

TEST(PlateSolveSettings, ExpectedTextKeepsAtMost255Characters) {
  PlateSolveSettings s;
  s.expectedText = std::string(400, 'x');
  const auto bytes = EncodePlateSolveSettingsFile(s);
  EXPECT_EQ(bytes[4149 + 254], 'x');
  EXPECT_EQ(bytes[4149 + 255], 0);
  auto longText = SettingsFileBytes(kPlateSolveSettingsVersion);
  std::memset(longText.data() + 4149, 'y', 550);
  EXPECT_EQ(DecodePlateSolveSettingsFile(longText)->expectedText, std::string(255, 'y'));
}

TEST(PlateSolveSettings, ReadsTheObservatoryCopyOnlyWhenFlaggedAndPresent) {
  ScopedDataDir data;
  PlateSolveSettings s;
  s.downsample = 5;
  EXPECT_FALSE(ReadPlateSolveSettings(s));
  EXPECT_EQ(s, PlateSolveSettings{});

  WriteFileBytes(data.path() / kPlateSolveSettingsFile,
                 SettingsFileBytes(kPlateSolveSettingsVersion));
  ASSERT_TRUE(ReadPlateSolveSettings(s));
  EXPECT_EQ(s, StoredSettings());

  WriteObsFlag(kPlateSolveSettingsFile, 1);
  ASSERT_TRUE(ReadPlateSolveSettings(s));  // no copy yet: the shared file
  EXPECT_EQ(s.downsample, 3);
  PlateSolveSettings own;
  own.downsample = 8;
  ASSERT_TRUE(WritePlateSolveSettings(true, own));
  ASSERT_TRUE(ReadPlateSolveSettings(s));
  EXPECT_EQ(s.downsample, 8);

  WriteFileBytes(data.path() / kPlateSolveSettingsFile, SettingsFileBytes(0x20008));
  WriteObsFlag(kPlateSolveSettingsFile, 0);
  s.downsample = 6;
  EXPECT_FALSE(ReadPlateSolveSettings(s));
  EXPECT_EQ(s, PlateSolveSettings{});
}

TEST(PlateSolveSettings, OverridesOnlyDuringAnAutomaticRun) {
  ScopedDataDir data;
  auto stored = SettingsFileBytes(kPlateSolveSettingsVersion);
  stored[4148] = 0;
  WriteFileBytes(data.path() / kPlateSolveSettingsFile, stored);
  CConfig config;
  RegisterPlateSolveKeys(config);
  const auto path = data.path() / "override.txt";
  std::ofstream(path) << "PLTSVR_SCALE_LOWER=1.5\nPLTSVR_SCALE_UPPER=3.25\n"
                         "PLTSVR_MODE_EXTRACT=2\nPLTSVR_DOWNSAMPLE=Current_Value\n"
                         "PLTSVR_REF_IMAGE=2\nPLTSVR_ONLY_REF=yes\n"
                         "PLTSVR_USE_EXPECTED_RA_DEC=true\nPLTSVR_EXPECTED_RADIUS_IN_DEG=2.5\n";
  ASSERT_TRUE(config.LoadConfig(path.string()));

  PlateSolveSettings s;
  EXPECT_TRUE(LoadPlateSolveSettings(s, false, &config));
  PlateSolveSettings expected = StoredSettings();
  EXPECT_EQ(s, expected);  // mode selectable again although the file says 0

  EXPECT_TRUE(LoadPlateSolveSettings(s, true, &config));
  expected.scaleLower = 1.5;
  expected.scaleUpper = 3.25;
  expected.extractMode = 2;
  expected.refImageChoice = 2;
  expected.solveAll = true;  // only "TRUE" solves the reference alone
  expected.narrowSearch = true;
  expected.searchRadius = 2.5;
  EXPECT_EQ(s, expected);

  std::ofstream(path) << "PLTSVR_ONLY_REF=True\nPLTSVR_USE_EXPECTED_RA_DEC=1\n";
  CConfig second;
  RegisterPlateSolveKeys(second);
  ASSERT_TRUE(second.LoadConfig(path.string()));
  EXPECT_TRUE(LoadPlateSolveSettings(s, true, &second));
  EXPECT_FALSE(s.solveAll);
  EXPECT_FALSE(s.narrowSearch);
  EXPECT_EQ(s.scaleLower, 0.75);  // keys left at CURRENT_VALUE
}

TEST(PlateSolveSettings, WritesTheSharedFileOrTheObservatoryCopy) {
  ScopedDataDir data;
  const PlateSolveSettings s = StoredSettings();
  ASSERT_TRUE(WritePlateSolveSettings(false, s));
  const auto written = ReadWholeFile((data.path() / kPlateSolveSettingsFile).string(), 1 << 16);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, SettingsFileBytes(kPlateSolveSettingsVersion));
  ASSERT_TRUE(WritePlateSolveSettings(true, s));
  EXPECT_TRUE(std::filesystem::exists(GetObsDataPath(kPlateSolveSettingsFile, true)));
}

}  // namespace
