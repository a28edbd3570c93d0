#include "astrometry/ucac4_zone_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "astrometry/catalog_test_frame.h"
#include "astrometry/ucac4_zone_test_support.h"
#include "foundation/printf_text.h"
#include "platform/atomic_file_writer.h"

namespace {

using namespace varnu::test;
namespace fs = std::filesystem;

TEST(Ucac4ZoneReaderTest, OfflineLoadTakesTheFrameStarsWithA2MassIdentifier) {
  CatalogTestFrame t(10.0, 0.1);
  TempDir copy;
  t.catalog.settings.ucac4Path = copy.str();
  auto at = [&t](double x, double y) { return t.Sky(x, y); };
  std::vector<ZoneStar> stars = {
      {at(100, 100).ra, at(100, 100).dec},
      {at(200, 300).ra, at(200, 300).dec, 12000, 0},  // no 2MASS identifier
      {at(300, 200).ra, at(300, 200).dec, 13500, 7, {14100, 20000, 13800, 13300, 13100}},
      {at(450, 50).ra, at(450, 50).dec, 14500},
      {at(550, 350).ra, at(550, 350).dec, 15500}};
  WriteZone(copy.path() / "u4b", 451, stars);

  ASSERT_TRUE(LoadUcac4Offline(t.catalog, t.query));
  EXPECT_TRUE(t.BoxTexts().empty());
  std::sort(stars.begin(), stars.end(), [](auto& a, auto& b) { return a.ra < b.ra; });
  std::erase_if(stars, [](auto& s) { return s.twoMass == 0; });
  EXPECT_EQ(ReadFileBytes(t.data.path() / "ucac4_extract.dat"), Records(stars));
  ASSERT_EQ(t.catalog.stars.size(), 4u);
  auto star = t.catalog.stars.begin();
  for (const ZoneStar& s : stars) {
    SCOPED_TRACE(s.magm);
    const bool noV = s.apass[1] == 20000;
    EXPECT_NEAR(star->ra, s.ra, 1e-6);
    EXPECT_NEAR(star->dec, s.dec, 1e-6);
    EXPECT_EQ(star->kind, kCatalogUcac4);
    EXPECT_EQ(star->flags, noV ? kStarFromCatalog : 0x7);
    EXPECT_NEAR(star->magnitude, noV ? s.magm / 1000.0 : s.apass[1] / 1000.0, 1e-9);
    EXPECT_EQ(star->bandMilli[kSlotV], noV ? 0 : s.apass[1]);
    EXPECT_EQ(star->bandMilli[kSloti], s.apass[4]);
    ++star;
  }
}

TEST(Ucac4ZoneReaderTest, BoxesAcrossRaZeroReadBothEndsOfTheZone) {
  std::vector<ZoneStar> stars = {{0.05}, {0.3}, {180.0}, {359.8}, {359.95}};
  for (int k = 0; k < 100; ++k) stars.push_back({100.7 + 2 * k});  // beyond the search span
  std::sort(stars.begin(), stars.end(), [](auto& a, auto& b) { return a.ra < b.ra; });
  const struct {
    double ra;
    std::int64_t count;
  } cases[] = {{0.2, 4}, {359.9, 4}, {180.0, 1}, {10.0, 0}, {150.5, 1}};
  for (const bool indexed : {false, true}) {
    TempDir copy;
    WriteZone(copy.path(), 451, stars);
    if (indexed) WriteIndex(copy.path(), 451, stars);
    for (const auto& c : cases)
      EXPECT_EQ(ExtractUcac4Stars(nullptr, c.ra, 0.1, 1.0, 1.0, copy.str()), c.count)
          << c.ra << (indexed ? " with the index" : "");
    TempDir out;
    AtomicFileWriter file;
    ASSERT_TRUE(file.Open((out.path() / "extract").string()));
    EXPECT_EQ(ExtractUcac4Stars(&file, 0.2, 0.1, 1.0, 1.0, copy.str()), 4);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFileBytes(out.path() / "extract"),
              Records({stars[0], stars[1], stars[103], stars[104]}));
  }
}

TEST(Ucac4ZoneReaderTest, ZoneFilesAreLookedForUnderThePathThenItsU4bFolder) {
  const struct {
    bool top, sub;
    std::uint64_t size;  // 0: none found
  } cases[] = {{true, false, 78}, {false, true, 156}, {true, true, 78}, {false, false, 0}};
  for (const auto& c : cases) {
    TempDir copy;
    if (c.top) WriteZone(copy.path(), 12, {{1.0}});
    if (c.sub) WriteZone(copy.path() / "u4b", 12, {{1.0}, {2.0}});
    for (const std::string& path : {copy.str(), copy.str() + "/"}) {
      const auto file = OpenUcac4ZoneFile(12, path);
      EXPECT_EQ(file ? file->size : 0, c.size) << path;
    }
    EXPECT_FALSE(OpenUcac4ZoneFile(13, copy.str()));
  }
}

TEST(Ucac4ZoneReaderTest, LoadFailsWithoutStarsFrameOrScratchFile) {
  CatalogTestFrame t(10.0, 0.1);
  TempDir empty;
  t.catalog.settings.ucac4Path = empty.str();
  EXPECT_FALSE(LoadUcac4Offline(t.catalog, t.query));
  EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{"No stars returned from local UCAC4 catalog\r\n"
                                                   "Please verify settings in Settings->Star "
                                                   "Catalog"});
  EXPECT_FALSE(ReadUcac4Extract(t.catalog, (empty.path() / "missing").string(), 9, 20));
  WriteFileBytes(empty.path() / "scratch", Records({{10.0}}));
  t.main.runFrames.clear();
  EXPECT_FALSE(ReadUcac4Extract(t.catalog, (empty.path() / "scratch").string(), 9, 20));
}

}  // namespace
