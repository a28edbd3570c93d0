/*
 * Runs LoadCatalog from the settings to the final stars and checks both the stars and the texts
 * shown. OfflineCatalog lets the cases speak in pixels: Write turns pixels into sky positions and
 * zone files, and Found turns the loaded stars back into pixels. Write has to run before
 * LoadCatalog, which reads the files. The reduction is also tested alone, and an online load from
 * a test server must match an offline one.
 */
#include "astrometry/catalog_loading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "astrometry/catalog_reduction.h"
#include "astrometry/catalog_test_frame.h"
#include "astrometry/ucac4_zone_test_support.h"
#include "astrometry/vizier_test_server.h"

namespace {

using namespace varnu::test;

// A zone star at a pixel of the test frame; V 20000 is none (the reader then falls back to magm).
struct PixelStar {
  double x = 0.0, y = 0.0;
  // In thousandths: 12600 is found as 12.6. The load's magnitude limits act on magm instead, as
  // the case without limits shows.
  std::uint16_t v = 12600;
  int magm = 12500;
};

// Positions are rounded to whole pixels, so the small error of going to the sky and back doesn't
// matter when stars are compared.
struct FoundStar {
  int x = 0, y = 0;
  double magnitude = 0.0;
  bool operator==(const FoundStar&) const = default;
};

// GoogleTest calls this to print a star when a comparison fails.
void PrintTo(const FoundStar& s, std::ostream* os) {
  *os << "(" << s.x << ", " << s.y << ", " << s.magnitude << ")";
}

// An offline UCAC4 copy under a frame at (10.0, +0.1), by default 0.36 arcseconds per pixel.
struct OfflineCatalog {
  explicit OfflineCatalog(int width = 1010, int height = 1010, double scale = 1e-4)
      : t(10.0, 0.1, width, height, scale) {
    s.valid = true;
    s.online = false;
    s.ucac4Path = copy.str();
    // Lets the cases with only a few stars load; the tests of the minimum set it back to 0.
    s.noMinimumStarCount = 1;
  }
  void Write(const std::vector<PixelStar>& stars) {
    // Grouped by zone first, so that each zone file is written once with all its stars.
    std::map<int, std::vector<ZoneStar>> zones;
    for (const PixelStar& p : stars) {
      const SkyPosition at = t.Sky(p.x, p.y);
      ZoneStar z{at.ra, at.dec, p.magm};
      z.apass[1] = p.v;
      // Zones are 0.2 degrees high and count from 1 at the south pole: declination +0.1 gives 90.1
      // / 0.2 = 450.5, so zone 451.
      zones[static_cast<int>((at.dec + 90.0) / 0.2) + 1].push_back(z);
    }
    for (const auto& [zone, zoneStars] : zones) WriteZone(copy.path(), zone, zoneStars);
  }
  std::vector<FoundStar> Found() const { return FoundIn(t, t.catalog); }
  // Static so that the online test can use it with a frame that isn't part of an OfflineCatalog.
  static std::vector<FoundStar> FoundIn(const CatalogTestFrame& t, const StarCatalog& catalog) {
    std::vector<FoundStar> found;
    for (const CatalogStar& star : catalog.stars) {
      const PixelPosition p = t.solution().SkyToPixel(star.ra, star.dec);
      found.push_back({int(std::lround(p.x)), int(std::lround(p.y)), star.magnitude});
    }
    return found;
  }

  CatalogTestFrame t;
  TempDir copy;
  // Refers to the settings inside t, so a change through s reaches the catalog that LoadCatalog
  // gets.
  StarCatalogSettings& s = t.catalog.settings;
};

// With cells of 25, columns 100 to 124 form one cell, where 11.0 beats 12.6. The 1010 pixels hold
// 40 whole cells, so x 1005 belongs to none. The star at 505 with V 15.0 stays although its
// neighbour at 500 has a brighter 10.0, because that one is only the magm fallback; alone in its
// cell, as at 700, such a star is kept.
TEST(CatalogLoadingTest, OfflineStarsAreReducedToTheBrightestOfEachCell) {
  const struct {
    const char* name;
    bool brightest;
    int region;
    bool limits;
    std::vector<PixelStar> stars;
    // In the cases without regions the load order runs from high x to low x.
    std::vector<FoundStar> found;  // cells by column, then row; else in load order
  } cases[] = {
      {"cells of 25",
       true,
       25,
       true,
       {{100, 100},
        {105, 110, 11000},
        {1005, 500, 12000},  // the partial column at the right edge forms no cell
        {300, 300, 13000},
        {310, 305, 13000},  // read before its equal at x 300
        {500, 500, 20000, 10000},
        {505, 505, 15000},
        {700, 700, 20000, 14000}},
       {{105, 110, 11.0}, {300, 300, 13.0}, {505, 505, 15.0}, {700, 700, 14.0}}},
      {"region 3 acts as 5",
       true,
       3,
       true,
       {{100, 100, 12000}, {103, 100, 13000}},
       {{100, 100, 12.0}}},
      {"region 5000 acts as 1000",
       true,
       5000,
       true,
       {{100, 100, 12000}, {900, 900, 11000}, {1005, 1005, 10000}},
       {{900, 900, 11.0}}},
      {"without regions every star stays",
       false,
       25,
       true,
       {{100, 100, 12000}, {103, 100, 13000}, {1005, 1005, 10000}},
       {{1005, 1005, 10.0}, {103, 100, 13.0}, {100, 100, 12.0}}},
      {"without limits up to 31",
       false,
       25,
       false,
       {{100, 100, 12600, 8000},
        {300, 300, 12600, 25000},
        {500, 500, 12600, 30500},
        {700, 700, 12600, 31500}},
       {{500, 500, 12.6}, {300, 300, 12.6}, {100, 100, 12.6}}},
  };
  // Region 3 taken literally would put x 100 and x 103 into different cells and keep both; as 5
  // they share the cell 100 to 104. Region 5000 would fit no whole cell, while 1000 fits one,
  // which leaves out the brighter star at 1005.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each case, so that no zone file of an earlier case is read.
    OfflineCatalog f;
    f.s.brightestPerRegion = c.brightest;
    f.s.regionSize = c.region;
    f.s.useMagnitudeLimits = c.limits;
    f.Write(c.stars);
    ASSERT_TRUE(LoadCatalog(f.t.catalog));
    EXPECT_EQ(f.Found(), c.found);
    EXPECT_TRUE(f.t.BoxTexts().empty());
  }
}

// A minimum of 0 means five: four stars fail and five load. With noMinimum set, two are enough.
TEST(CatalogLoadingTest, TooFewPhotometryStarsAbortTheLoad) {
  const struct {
    int noMinimum, minimum, stars;
    bool loaded;
  } cases[] = {{0, 0, 4, false}, {0, 0, 5, true}, {0, 3, 3, true},
               {0, 7, 6, false}, {1, 0, 2, true}, {0, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << " of " << c.stars);
    OfflineCatalog f;
    f.s.noMinimumStarCount = c.noMinimum;
    f.s.minimumStarCount = c.minimum;
    std::vector<PixelStar> stars;
    for (int k = 0; k < c.stars; ++k) stars.push_back({100.0 + 100 * k, 200});
    // Outside the limits: on the list, but not for photometry.
    stars.push_back({100, 600, 21000, 12000});
    f.Write(stars);
    EXPECT_EQ(LoadCatalog(f.t.catalog), c.loaded);
    // Checked after an aborted load too, since the stars found remain in the catalog.
    EXPECT_EQ(f.t.catalog.photometryStars.size(), std::size_t(c.stars));
    EXPECT_EQ(f.t.catalog.usableStars.size(), std::size_t(c.stars + 1));
    const std::vector<std::string> texts = f.t.BoxTexts();
    if (c.loaded) {
      EXPECT_TRUE(texts.empty());
    } else {
      EXPECT_EQ(texts, std::vector<std::string>{
                           PrintfText("%i star(s) returned -- calibration aborted", c.stars)});
      EXPECT_EQ(f.t.boxes.boxes().back().caption, "Info");
    }
  }
}

// Each case ends in the texts listed. The unknown catalog 9 gets its text from the epoch lookup,
// as LoadOffline itself says nothing about it. APASS passes the reader without tiles and fails
// only at the star count.
TEST(CatalogLoadingTest, FailedLoadsSayWhy) {
  const char* failed = "LoadCatalog: Failed to load star catalog";
  const struct {
    const char* name;
    std::int32_t catalog;
    bool valid, cancel;
    // Just the last texts are compared, so a reader may show others before them.
    std::vector<std::string> lastTexts;
  } cases[] = {
      {"settings not valid",
       kCatalogUcac4,
       false,
       false,
       {"LoadCatalog: Please update star catalog settings (Settings->Star Catalog)"}},
      {"empty UCAC4 copy",
       kCatalogUcac4,
       true,
       false,
       {"No stars returned from local UCAC4 catalog\r\nPlease verify settings in "
        "Settings->Star Catalog",
        failed}},
      {"unknown catalog",
       9,
       true,
       false,
       {"GetCatalogEpoch: A handler for this catalog was not found", failed}},
      {"CMC15",
       kCatalogCmc15,
       true,
       false,
       {"Unable to extract stars from local CMC15 catalog", failed}},
      {"ATLAS",
       kCatalogAtlas,
       true,
       false,
       {"Unable to extract stars from local ATLAS catalog", failed}},
      {"Gaia DR2",
       kCatalogGaiaDr2,
       true,
       false,
       {"Unable to extract stars from local GAIA2 catalog", failed}},
      {"Gaia EDR3",
       kCatalogGaiaEdr3,
       true,
       false,
       {"Unable to extract stars from local Gaia EDR3 catalog", failed}},
      {"APASS skips missing tiles",
       kCatalogApass,
       true,
       false,
       {"0 star(s) returned -- calibration aborted"}},
      {"cancelled", kCatalogAtlas, true, true, {"Load catalog aborted", failed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OfflineCatalog f;
    if (c.cancel) f.t.main.cancelAfter = 0;  // the progress window cancelled at once
    f.s.catalogIndex = c.catalog;
    f.s.valid = c.valid;
    // Without this the APASS case would succeed with 0 stars.
    f.s.noMinimumStarCount = 0;
    // Every tile catalog looks in the same directory, into which this test writes nothing.
    for (std::string* path :
         {&f.s.cmc15Path, &f.s.apassPath, &f.s.atlasPath, &f.s.gaiaDr2Path, &f.s.gaiaEdr3Path})
      *path = f.copy.str();
    EXPECT_FALSE(LoadCatalog(f.t.catalog));
    const std::vector<std::string> texts = f.t.BoxTexts();
    // Stops the case when there are too few texts, as the iterator below would otherwise point
    // before the first one.
    ASSERT_GE(texts.size(), c.lastTexts.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - c.lastTexts.size(), texts.end()), c.lastTexts);
  }
}

TEST(CatalogLoadingTest, NoFrameNoLoadAndNoText) {
  OfflineCatalog f;
  // There is a star to find, so the missing frame alone explains the failure.
  f.Write({{100, 100}});
  f.t.main.runFrames.clear();
  EXPECT_FALSE(LoadCatalog(f.t.catalog));
  EXPECT_TRUE(f.t.BoxTexts().empty());
}

// The frame is 100 by 50 pixels. An x of 99.4 rounds to 99 and stays, 99.6 rounds to 100 and goes;
// on the left -1.4 rounds to -1 and still stays, while -1.6 rounds to -2 and goes. In y the last
// kept row is 49.
TEST(CatalogLoadingTest, ReductionDropsStarsWhoseRoundedPixelLeavesTheFrame) {
  CatalogTestFrame t(10.0, 0.1, 100, 50);
  const struct {
    double x, y;
    bool kept;
  } stars[] = {{-1.4, 10, true}, {-1.6, 10, false}, {99.4, 10, true}, {99.6, 10, false},
               {50, 49.4, true}, {50, 49.6, false}, {50, -60, false}};
  for (const auto& s : stars) {
    const SkyPosition at = t.Sky(s.x, s.y);
    t.catalog.AddStar({}, {}, at.ra, at.dec, 12.0, {}, kCatalogUcac4, kStarFromCatalog);
  }
  // Without a region only the frame's edges decide which stars go.
  ReduceCatalogStars(t.main, t.catalog.stars, t.solution(), 100, 50, std::nullopt);
  std::vector<double> kept;
  for (const CatalogStar& star : t.catalog.stars)
    kept.push_back(t.solution().SkyToPixel(star.ra, star.dec).x);
  std::vector<double> expected;
  for (const auto& s : stars)
    if (s.kept) expected.push_back(s.x);
  // The loop below indexes both lists by the same k, so their sizes must agree first.
  ASSERT_EQ(kept.size(), expected.size());
  for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_NEAR(kept[k], expected[k], 1e-6);
}

TEST(CatalogLoadingTest, OnlineLoadGivesTheStarsOfTheOfflineCopy) {
  VizierServer online;
  const std::string reply = online.Reply();
  online.Serve([&](const httplib::Request&, httplib::Response& response) {
    response.set_content(reply, "text/tab-separated-values");
  });
  StarCatalogSettings& s = online.t.catalog.settings;
  s.valid = true;
  s.online = true;
  // Exactly the number of stars inside the frame; the fourth of the reply, at x -40, is dropped by
  // the reduction.
  s.minimumStarCount = 3;
  ASSERT_TRUE(LoadCatalog(online.t.catalog));
  EXPECT_TRUE(online.t.BoxTexts().empty());

  OfflineCatalog offline(600, 400, 0.0005);
  // Copies the values into the offline catalog's settings. This overwrites online and the UCAC4
  // path as well, so both are set again afterwards.
  offline.s = s;
  offline.s.online = false;
  offline.s.ucac4Path = offline.copy.str();
  // The rows of the reply: position, f.mag and V.
  offline.Write({{100, 100, 12600, 12500},
                 {300, 200, 13600, 13500},
                 {-40, 200, 14600, 14500},
                 {550, 350, 15600, 15500}});
  ASSERT_TRUE(LoadCatalog(offline.t.catalog));

  const std::vector<FoundStar> found = OfflineCatalog::FoundIn(online.t, online.t.catalog);
  EXPECT_EQ(found, (std::vector<FoundStar>{{100, 100, 12.6}, {300, 200, 13.6}, {550, 350, 15.6}}));
  // Equal pixels and magnitudes in the same order show that both ways of loading agree.
  EXPECT_EQ(OfflineCatalog::FoundIn(offline.t, offline.t.catalog), found);
}

}  // namespace
