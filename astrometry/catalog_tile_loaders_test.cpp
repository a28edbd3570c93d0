#include "astrometry/catalog_tile_loaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "astrometry/catalog_tile_test_support.h"
#include "astrometry/catalog_tiles.h"
#include "astrometry/star_catalog.h"
#include "imagemodel/frame_geometry.h"
#include "platform/messages.h"
#include "tests/run_ports_double.h"

namespace {

using namespace varnu::test;
namespace fs = std::filesystem;

struct TileLoad {
  TileLoad(double ra, double dec, int size = 1800) {
    auto frame = std::make_unique<ImgFrame>();
    SolveFrame(*frame, size, size, ra, dec);
    main.runFrames.push_back(std::move(frame));
    catalog.settings.valid = true;
  }
  const ImgFrame& frame() const { return *main.FirstFrame(); }
  RADecBounds bounds() const { return *GetImageRADecBounds(frame()); }
  std::string root() const { return tree.str(); }
  // An empty tile for every key the frame collects, unless one is there.
  void EmptyTiles(bool quarter, const std::function<std::string(TileCorner)>& path) const {
    for (const std::int32_t key : CollectCatalogTiles(frame(), quarter)) {
      const fs::path p = path(DecodeTileKey(key));
      if (!fs::exists(p)) TileBytes{}.WriteTo(p);
    }
  }
  // The window opened with the caption and range, and closed at the end.
  void ExpectProgressOpenedAndClosed(const std::string& caption) const {
    ASSERT_GE(window.steps.size(), 5u);
    EXPECT_EQ(window.steps[0].command, 0);
    EXPECT_EQ(window.steps[2].command, 2);
    EXPECT_EQ(window.steps[2].value,
              static_cast<platform::LPARAM>(CollectCatalogTiles(frame(), false).size()));
    EXPECT_EQ(window.steps[3].text, caption);
    EXPECT_EQ(window.steps.back().command, 5);
  }

  ScopedDataDir data;
  TempDir tree;
  RunPortsDouble main;
  RunPortsDouble& window = main;
  MessageBoxRecorder boxes;
  StarCatalog catalog{&main, &main};
};

TEST(CatalogTileLoadersTest, ApassTreeAcrossDecZeroGivesBothHemispheres) {
  TileLoad load(10.5, 0.0);
  const fs::path root = load.tree.path();
  TileBytes north, south, below, cut;
  AddApass(north, {10.6, 0.1, 14000, 13000, 12500, 12000, 13500, 12800, 12300});
  AddApass(north, {10.6, 0.4, 14000, 13000, 12500, 12000, 13500, 12800, 12300});    // off
  AddApass(north, {10.55, 0.05, 14000, 21000, 12500, 12000, 13500, 12800, 12300});  // faint
  AddApass(south, {10.4, -0.1, 14000, 13000, 12500, 12000, 13500, 12800, 12300});
  AddApass(below, {10.45, -0.2, 14000, 13000, 12500, 12000, 13500, 12800, 12300});
  AddApass(cut, {10.5, 0.2, 14000, 13000, 12500, 12000, 13500, 12800, 12300}).Zeros(1);
  north.WriteTo(root / "de_N000" / "ra_010");
  south.WriteTo(root / "de_S000" / "ra_010");
  below.WriteTo(root / "de_S001" / "ra_010");
  cut.WriteTo(root / "de_N001" / "ra_010");  // 23 bytes: one record
  const RADecBounds b = load.bounds();
  EXPECT_EQ(
      LoadApassCatalog(load.main, load.main, load.root(), b.decMin, b.decMax, load.catalog, 9, 20),
      kTileLoadDone);
  std::vector<double> decs;
  for (const CatalogStar& s : load.catalog.stars) {
    decs.push_back(std::round(s.dec * 100) / 100);
    EXPECT_EQ(s.kind, kCatalogApass);
  }
  std::sort(decs.begin(), decs.end());
  EXPECT_EQ(decs, (std::vector<double>{-0.2, -0.1, 0.1, 0.2}));
  EXPECT_TRUE(load.boxes.boxes().empty());  // the missing tiles are skipped
  load.ExpectProgressOpenedAndClosed("Loading APASS offline catalog...");
}

TEST(CatalogTileLoadersTest, FramesOutsideTheCoverageAreRefused) {
  using Loader = TileLoadResult (*)(RunStatusPort&, const RunFramesPort&, std::string_view, double,
                                    double, StarCatalog&, double, double);
  struct Case {
    Loader load;
    double dec;
    std::string text;
  };
  const Case cases[] = {
      {LoadApassCatalog, 87.3, "APASS catalog only covers declinations in [-87, +87]"},
      {LoadApassCatalog, -87.3, "APASS catalog only covers declinations in [-87, +87]"},
      {LoadCmc15Catalog, 50.3, "CMC15 catalog only covers declinations in [-40, +50]"},
      {LoadCmc15Catalog, -40.3, "CMC15 catalog only covers declinations in [-40, +50]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dec);
    TileLoad load(100, c.dec);
    const RADecBounds b = load.bounds();
    EXPECT_EQ(c.load(load.main, load.main, load.root(), b.decMin, b.decMax, load.catalog, 9, 20),
              kTileLoadFailed);
    ASSERT_EQ(load.boxes.boxes().size(), 1u);
    EXPECT_EQ(load.boxes.boxes()[0].text, c.text);
    EXPECT_EQ(load.boxes.boxes()[0].caption, "Error");
    EXPECT_TRUE(load.window.steps.empty());
  }
}

TEST(CatalogTileLoadersTest, InvalidSettingsAndMissingTilesFail) {
  TileLoad invalid(150.5, 20.5);
  invalid.catalog.settings.valid = false;
  EXPECT_EQ(
      LoadAtlasCatalog(invalid.main, invalid.main, invalid.root(), 20, 21, invalid.catalog, 9, 20),
      kTileLoadFailed);
  ASSERT_EQ(invalid.boxes.boxes().size(), 1u);
  EXPECT_EQ(invalid.boxes.boxes()[0].text,
            "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");

  TileLoad missing(150.5, 20.5);
  EXPECT_EQ(
      LoadAtlasCatalog(missing.main, missing.main, missing.root(), 20, 21, missing.catalog, 9, 20),
      kTileLoadFailed);
  ASSERT_EQ(missing.boxes.boxes().size(), 1u);
  const std::string first = DegreeTilePath(
      missing.root(), DecodeTileKey(CollectCatalogTiles(missing.frame(), false).front()), false);
  EXPECT_EQ(missing.boxes.boxes()[0].text, "Could not open '" + first + "' for reading");
  EXPECT_EQ(missing.boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(missing.window.steps.back().command, 5);
}

TEST(CatalogTileLoadersTest, CancelBetweenTilesEndsTheLoad) {
  TileLoad load(150.5, 20.5);
  load.EmptyTiles(false, [&](TileCorner c) { return DegreeTilePath(load.root(), c, false); });
  load.window.cancelAfter = 1;
  EXPECT_EQ(LoadCmc15Catalog(load.main, load.main, load.root(), 20, 21, load.catalog, 9, 20),
            kTileLoadCancelled);
  EXPECT_EQ(load.window.positions, 1);
  EXPECT_EQ(load.window.steps.back().command, 5);
}

TEST(CatalogTileLoadersTest, GaiaEdr3TilesOfBothFormsAndShortEnds) {
  TileLoad load(150.5, 20.5, 600);
  const fs::path root = load.tree.path();
  TileBytes colour, plain;
  AddGaiaEdr3(AddGaiaEdr3Signature(colour), {150.5, 20.5, 15000, 15500, 14400}).Zeros(5);
  plain.Zeros(9);  // shorter than one record and than the signature
  colour.WriteTo(root / "de_N020" / "ra_150");
  plain.WriteTo(root / "de_N020" / "ra_149");
  load.EmptyTiles(false, [&](TileCorner c) { return DegreeTilePath(load.root(), c, false); });
  EXPECT_EQ(LoadGaiaEdr3Catalog(load.main, load.main, load.root(), 20, 21, load.catalog, 9, 20),
            kTileLoadDone);
  ASSERT_EQ(load.catalog.stars.size(), 1u);
  EXPECT_EQ(load.catalog.stars.front().flags, 0x0403);
  EXPECT_TRUE(load.catalog.gaiaColour);
  load.ExpectProgressOpenedAndClosed("Loading Gaia EDR3 offline catalog...");
}

TEST(CatalogTileLoadersTest, GaiaDr2ReadsRingFoldersAndEachPoleCapOnce) {
  struct Case {
    double dec;
    fs::path file;
  };
  const Case cases[] = {
      {72.6, fs::path("KORVIN2-N60-87") / "N72.50" / "150.50N72.50.RADX"},
      {88.3, fs::path("poles") / "N88.25.RADX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dec);
    TileLoad load(150.6, c.dec);
    TileBytes star;
    AddGaiaDr2(star, {150.6, c.dec, 14000});
    star.WriteTo(load.tree.path() / c.file);
    load.EmptyTiles(true, [&](TileCorner t) {
      return std::fabs(t.dec) > 87.75 ? GaiaDr2PoleCapPath(load.root(), t, t.dec < 0)
                                      : GaiaDr2TilePath(load.root(), t, t.dec < 0);
    });
    EXPECT_EQ(LoadGaiaDr2Catalog(load.main, load.main, load.root(), load.catalog, 9, 20),
              kTileLoadDone);
    ASSERT_EQ(load.catalog.stars.size(), 1u);
    EXPECT_EQ(load.catalog.stars.front().kind, kCatalogGaiaDr2);
    EXPECT_TRUE(load.boxes.boxes().empty());
  }
}

}  // namespace
