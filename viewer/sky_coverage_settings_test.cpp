#include "viewer/sky_coverage_settings.h"

#include <gtest/gtest.h>

#include <climits>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

std::string SettingsPath() {
  return DataFolderFile("/settings_sky_coverage.dat");
}

// A stored file: both overlays off, marker size 7, a reserved byte in either gap.
std::vector<unsigned char> StoredFile(std::int32_t version, std::int32_t size = 7,
                                      std::size_t length = 68) {
  std::vector<unsigned char> b(68, 0);
  Put<std::int32_t>(b, 0, version);
  Put<std::int32_t>(b, 8, size);
  b[6] = 0x5A;
  b[67] = 0xA5;
  b.resize(length);
  return b;
}

void ExpectDefaults(const SkyCoverageSettings& s) {
  EXPECT_EQ(s.showEcliptic, 1);
  EXPECT_EQ(s.showGalacticPlane, 1);
  EXPECT_EQ(s.plotSize, 3);
}

TEST(SkyCoverageSettingsTest, MissingOrForeignFilesLeaveTheDefaults) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {{"another version", StoredFile(0x20000)},
               {"short", StoredFile(0x1ffff, 7, 67)},
               {"empty", {}}};
  {
    ScopedDataDir data;
    SkyCoverageSettings s;
    s.plotSize = 9;
    EXPECT_FALSE(LoadSkyCoverageSettings(s));
    ExpectDefaults(s);
  }
  for (const Case& c : cases) {
    ScopedDataDir data;
    WriteFileBytes(SettingsPath(), c.bytes);
    SkyCoverageSettings s;
    s.showEcliptic = 0;
    EXPECT_FALSE(LoadSkyCoverageSettings(s)) << c.what;
    ExpectDefaults(s);
  }
}

TEST(SkyCoverageSettingsTest, ReadsTheStoredRecordAndWritesItBackWhole) {
  ScopedDataDir data;
  const std::vector<unsigned char> stored = StoredFile(0x1ffff);
  WriteFileBytes(SettingsPath(), stored);
  SkyCoverageSettings s;
  ASSERT_TRUE(LoadSkyCoverageSettings(s));
  EXPECT_EQ(s.showEcliptic, 0);
  EXPECT_EQ(s.showGalacticPlane, 0);
  EXPECT_EQ(s.plotSize, 7);
  ASSERT_TRUE(SaveSkyCoverageSettings(s));
  EXPECT_EQ(ReadFileBytes(SettingsPath()), stored);  // reserved bytes kept as held

  s.showGalacticPlane = 1;
  s.plotSize = 1;
  ASSERT_TRUE(SaveSkyCoverageSettings(s));
  const std::vector<unsigned char> written = ReadFileBytes(SettingsPath());
  ASSERT_EQ(written.size(), 68u);
  EXPECT_EQ(written[5], 1);
  EXPECT_EQ(written[8], 1);
  SkyCoverageSettings again;
  ASSERT_TRUE(LoadSkyCoverageSettings(again));
  EXPECT_EQ(again.showEcliptic, 0);
  EXPECT_EQ(again.showGalacticPlane, 1);
  EXPECT_EQ(again.plotSize, 1);
}

TEST(SkyCoverageSettingsTest, MarkerSizesOutsideTheMenuReadAsTheDefault) {
  for (const std::int32_t size : {0, 2, 4, 11, -1, INT_MAX, INT_MIN}) {
    ScopedDataDir data;
    WriteFileBytes(SettingsPath(), StoredFile(0x1ffff, size));
    SkyCoverageSettings s;
    EXPECT_TRUE(LoadSkyCoverageSettings(s));
    EXPECT_EQ(s.plotSize, 3) << size;
    EXPECT_EQ(s.showEcliptic, 0);
  }
}

}  // namespace
