/*
 * Checks how star catalog settings are read from and written to their binary file, and how the
 * catalog choice maps to an epoch. The byte builders lay out file images by hand, so the loader is
 * tested against fixed offsets and not against its own encoder. StoredSettings is the decoded twin
 * of the settings image, and the two must change together. Each file test opens a ScopedDataDir
 * before it writes, because DataFile resolves names inside the data folder and a load falls back
 * to the older VizieR file there.
 */
#include "astrometry/star_catalog_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

using varnu::test::Put;
using varnu::test::PutText;

// A settings file laid out at the documented offsets of the record (after the version word).
std::vector<unsigned char> SettingsFileBytes(std::int32_t version) {
  // The image is a 4-byte version word and a 42088-byte record. Bytes that are not set below stay
  // zero, and the round trip test compares the whole image, so the encoder must write zeros there
  // too.
  std::vector<unsigned char> b(4 + 42088, 0);
  Put<std::int32_t>(b, 0, version);
  // Offsets are relative to the record, hence the added 4. The type of the value selects the field
  // width, which is why the integers below are spelled with their exact type.
  auto put = [&b](std::size_t offset, auto value) { Put(b, 4 + offset, value); };
  auto text = [&b](std::size_t offset, const std::string& t) { PutText(b, 4 + offset, t); };
  const char* paths[] = {"/cat/cmc15", "/cat/apass", "/cat/ucac4",
                         "/cat/gaia2", "/cat/atlas", "/cat/gaia3"};
  // Six path fields of 4096 bytes each end at 6 * 4096 = 24576, exactly where the server text
  // starts.
  for (int k = 0; k < 6; ++k) text(4096 * k, paths[k]);
  text(24576, "vizier.example");
  put(25600, std::uint8_t{1});  // valid
  put(25601, std::uint8_t{1});  // load automatically
  // 25602 magnitude limits, 25603 online, 25604 brightest per region: 0
  put(25608, 10.5);
  put(25616, 16.25);
  put(25624, std::int32_t{40});  // region size
  put(25628, std::int32_t{4});   // catalog
  put(25632, std::int32_t{2});   // band
  put(25636, std::int32_t{3});   // filter
  put(25640, std::int32_t{7});   // server
  put(25644, std::uint8_t{1});   // zero points
  put(42064, std::int32_t{1});   // no minimum count
  put(42068, std::int32_t{12});  // minimum count
  put(42072, std::int32_t{1});   // no local fit astrometry
  put(42076, std::int32_t{1});   // no global fallback
  for (std::size_t k = 42080; k < 42084; ++k) put(k, std::uint8_t{1});
  return b;
}

StarCatalogSettings StoredSettings() {
  StarCatalogSettings s;
  s.cmc15Path = "/cat/cmc15";
  s.apassPath = "/cat/apass";
  s.ucac4Path = "/cat/ucac4";
  s.gaiaDr2Path = "/cat/gaia2";
  s.atlasPath = "/cat/atlas";
  s.gaiaEdr3Path = "/cat/gaia3";
  s.vizierServerText = "vizier.example";
  s.valid = true;
  s.autoLoad = true;
  s.useMagnitudeLimits = s.online = s.brightestPerRegion = false;
  s.minMagnitude = 10.5;
  s.maxMagnitude = 16.25;
  s.regionSize = 40;
  s.catalogIndex = 4;
  s.bandIndex = 2;
  s.filterIndex = 3;
  s.vizierServer = 7;
  s.zeroPointsFromGlobalSolution = true;
  s.noMinimumStarCount = 1;
  s.minimumStarCount = 12;
  s.noLocalFitAstrometry = s.noGlobalFallback = 1;
  s.useComparisonInstrumental = s.bandFromImageHeader = true;
  s.noThirdOrderSolutions = s.keepSolutionWhenModified = true;
  return s;
}

std::string DataFile(const char* name) {
  return DataFolderFile(name);
}

TEST(StarCatalogSettings, ReadsTheDocumentedOffsetsAndWritesThemBack) {
  ScopedDataDir data;
  const auto bytes = SettingsFileBytes(0x20002);
  WriteFileBytes(DataFile(kStarCatalogSettingsFile), bytes);
  StarCatalogSettings s;
  ASSERT_TRUE(LoadStarCatalogSettings(s));
  EXPECT_EQ(s, StoredSettings());

  EXPECT_EQ(EncodeStarCatalogSettingsFile(s), bytes);
  // The file on disk still holds 16.25, so the second load can equal s only if the save really
  // replaced it.
  s.maxMagnitude = 18.0;
  ASSERT_TRUE(SaveStarCatalogSettings(s));
  StarCatalogSettings read;
  ASSERT_TRUE(LoadStarCatalogSettings(read));
  EXPECT_EQ(read, s);
}

TEST(StarCatalogSettings, OlderVersionHasNoMinimumCount) {
  ScopedDataDir data;
  WriteFileBytes(DataFile(kStarCatalogSettingsFile), SettingsFileBytes(0x20001));
  StarCatalogSettings s;
  ASSERT_TRUE(LoadStarCatalogSettings(s));
  StarCatalogSettings expected = StoredSettings();
  // The image does hold 1 and 12 at these two fields, but under version 0x20001 the loader must
  // ignore them and give 0. The fields after them are still read from the same offsets.
  expected.noMinimumStarCount = expected.minimumStarCount = 0;
  EXPECT_EQ(s, expected);
}

TEST(StarCatalogSettings, UnreadableFilesLeaveTheDefaults) {
  auto shortFile = SettingsFileBytes(0x20002);
  shortFile.resize(shortFile.size() - 1);
  const std::vector<unsigned char> files[] = {
      SettingsFileBytes(0x20003), SettingsFileBytes(0), shortFile, {}};
  for (const auto& bytes : files) {
    ScopedDataDir data;
    WriteFileBytes(DataFile(kStarCatalogSettingsFile), bytes);
    // Starting from filled settings proves that a failed load resets the record to its defaults,
    // rather than leaving the caller's values in place.
    StarCatalogSettings s = StoredSettings();
    EXPECT_FALSE(LoadStarCatalogSettings(s)) << bytes.size();
    EXPECT_EQ(s, StarCatalogSettings{});
  }
  ScopedDataDir empty;
  StarCatalogSettings s = StoredSettings();
  EXPECT_FALSE(LoadStarCatalogSettings(s));
  EXPECT_EQ(s, StarCatalogSettings{});
}

// The older VizieR settings file, field after field.
std::vector<unsigned char> VizierConfBytes(std::int32_t version, std::int32_t kind,
                                           std::int32_t access) {
  // The fields are packed without alignment: two paths end at 12 + 2 * 4096 = 8204, three flag
  // bytes follow, so the access word sits at 8207 and the doubles at 8211 and 8219. The last eight
  // bytes stay zero.
  std::vector<unsigned char> b(8239, 0);
  Put<std::int32_t>(b, 0, version);
  Put<std::int32_t>(b, 4, 5);  // server
  Put<std::int32_t>(b, 8, kind);
  PutText(b, 12, "/old/ucac4");
  PutText(b, 12 + 4096, "/old/gaia");
  b[8204] = 0;  // magnitude limits
  b[8205] = 0;  // brightest per region
  b[8206] = 1;  // load automatically
  Put<std::int32_t>(b, 8207, access);
  Put<double>(b, 8211, 8.5);
  Put<double>(b, 8219, 15.5);
  Put<std::int32_t>(b, 8227, 33);
  return b;
}

TEST(StarCatalogSettings, ImportsTheOlderVizierFileWhenTheSettingsAreMissing) {
  // Access 0 means online, and there kind 0 gives catalog 2 with band 1 while other kinds give
  // catalog 3 with band 0. Offline, access 1 gives catalog 2 even for kind 1, and access 2 gives
  // catalog 3 even for kind 0. For access 3 and -1 the kind decides again.
  struct Case {
    std::int32_t kind, access;
    std::int32_t catalog, band;
    bool online;
  } cases[] = {
      {0, 0, 2, 1, true},  {1, 0, 3, 0, true},  {7, 0, 3, 0, true},   {1, 1, 2, 1, false},
      {0, 2, 3, 0, false}, {0, 3, 2, 1, false}, {1, -1, 3, 0, false},
  };
  for (const Case& c : cases) {
    ScopedDataDir data;
    WriteFileBytes(DataFile(kVizierConfFile), VizierConfBytes(0x20007, c.kind, c.access));
    StarCatalogSettings s;
    ASSERT_TRUE(LoadStarCatalogSettings(s));
    StarCatalogSettings expected;
    expected.valid = true;
    expected.vizierServer = 5;
    expected.ucac4Path = "/old/ucac4";
    expected.gaiaDr2Path = "/old/gaia";
    expected.useMagnitudeLimits = expected.brightestPerRegion = false;
    expected.autoLoad = true;
    expected.catalogIndex = c.catalog;
    expected.bandIndex = c.band;
    expected.online = c.online;
    expected.minMagnitude = 8.5;
    expected.maxMagnitude = 15.5;
    expected.regionSize = 33;
    EXPECT_EQ(s, expected) << c.kind << " " << c.access;
    // The import fills only the record in memory; no settings file appears until something saves
    // one.
    EXPECT_FALSE(FileExists(DataFile(kStarCatalogSettingsFile)));
  }
}

TEST(StarCatalogSettings, OlderVizierFileOfAnotherVersionOrShortIsRefused) {
  auto shortFile = VizierConfBytes(0x20007, 0, 1);
  shortFile.resize(8238);
  for (const auto& bytes : {VizierConfBytes(0x20006, 0, 1), shortFile}) {
    ScopedDataDir data;
    WriteFileBytes(DataFile(kVizierConfFile), bytes);
    StarCatalogSettings s;
    // The import is called directly and then through the loader, since both must report the
    // refusal. Only the record that comes straight from the import is compared with the defaults.
    EXPECT_FALSE(ImportVizierConf(s));
    EXPECT_EQ(s, StarCatalogSettings{});
    EXPECT_FALSE(LoadStarCatalogSettings(s));
  }
}

// As UTC times, 946727935 is 2000-01-01 11:58:55, 1433160000 is 2015-06-01 12:00 and 1451649600 is
// 2016-01-01 12:00. Catalog 3 is the one whose epoch depends on the online flag; catalog 4 is
// tested both ways and keeps its epoch.
TEST(StarCatalogSettings, CatalogEpochs) {
  // calendar.timegm of the epochs.
  struct Case {
    std::int32_t catalog;
    bool online;
    std::int64_t epoch;
  } cases[] = {
      {0, true, 946727935}, {1, false, 946727935},  {2, false, 946727935}, {5, true, 946727935},
      {3, true, 946727935}, {3, false, 1433160000}, {4, true, 1451649600}, {4, false, 1451649600},
  };
  varnu::test::MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    StarCatalogSettings s;
    s.catalogIndex = c.catalog;
    s.online = c.online;
    EXPECT_EQ(GetCatalogEpoch(s), c.epoch) << c.catalog << " " << c.online;
  }
  EXPECT_TRUE(boxes.boxes().empty());
  StarCatalogSettings unknown;
  // Index 6 is the first past the known catalogs 0 to 5. It yields epoch 0 and a single message
  // box.
  unknown.catalogIndex = 6;
  EXPECT_EQ(GetCatalogEpoch(unknown), 0);
  // This must be an ASSERT, because the lines below index the first box and would read past an
  // empty list.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "GetCatalogEpoch: A handler for this catalog was not found");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
}

}  // namespace
