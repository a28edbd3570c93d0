/*
 * Tests the in-memory star catalog: adding stars, choosing the magnitude for a catalog's band, the
 * flags that go with it, the derived star lists and the nearest-star search, and also the separate
 * check that a pixel matches a sky position. Stars go into one container, and RebuildLists then
 * derives two pointer lists from their flags, so it has to run after the stars are added and
 * before a list is used. Most tests pass a null port because they never touch a frame; the search
 * test supplies a double that holds the run's frames.
 */
#include "astrometry/star_catalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "astrometry/pixel_matches_sky.h"
#include "imagemodel/img_frame.h"
#include "tests/run_ports_double.h"
#include "tests/test_support.h"

namespace {

// Slots that are not named keep the default of BandMagnitudes, which the tests below treat as a
// band without a value.
BandMagnitudes Bands(std::initializer_list<std::pair<int, double>> values) {
  BandMagnitudes bands;
  for (auto [slot, value] : values) bands.value[slot] = value;
  return bands;
}

// Every band slot set to a magnitude of its own: slot k holds 10 + k / 10.
BandMagnitudes DistinctBands() {
  BandMagnitudes bands;
  for (int slot = 0; slot < kBandSlots; ++slot) bands.value[slot] = 10.0 + slot / 10.0;
  return bands;
}

// One arcsecond per pixel about (150, 20), north up, east left.
WCSSolution ArcsecondSolution() {
  WCSSolution s;
  s.kind = 1;
  s.CRPIX1 = s.CRPIX2 = 50.0;
  s.CRVAL1 = 150.0;
  s.CRVAL2 = 20.0;
  // The CD terms are in degrees per pixel, so 1 / 3600 is one arcsecond. The negative first term
  // makes right ascension fall as x grows.
  s.CD1_1 = -1.0 / 3600.0;
  s.CD2_2 = 1.0 / 3600.0;
  // The inverse is derived from the CD terms, so it has to be computed after they are set.
  s.ComputeCdInverse();
  return s;
}

TEST(StarCatalog, StartsEmptyWithDefaultSettings) {
  StarCatalog catalog(nullptr);
  EXPECT_TRUE(catalog.stars.empty());
  EXPECT_FALSE(catalog.gaiaColour);
  EXPECT_EQ(catalog.settings, StarCatalogSettings{});
  EXPECT_FALSE(catalog.settings.valid);
}

TEST(StarCatalog, AddStarCutsIdsAndStoresMillimagnitudes) {
  StarCatalog catalog(nullptr);
  const CatalogStar& star =
      catalog.AddStar("a label that is longer than its field", "id2-toolong", 12.5, -30.25, 14.2,
                      Bands({{kSlotU, 15.0}, {kSlotV, 13.4567}, {kSlotBP, 65.5359}}), 5, 0x0041);
  // The field keeps 23 characters and a terminator, so this cut falls just after a space. The
  // second id keeps 7.
  EXPECT_STREQ(star.id, "a label that is longer ");
  EXPECT_EQ(std::strlen(star.id), 23u);
  EXPECT_STREQ(star.id2, "id2-too");
  EXPECT_DOUBLE_EQ(star.ra, 12.5);
  EXPECT_DOUBLE_EQ(star.dec, -30.25);
  EXPECT_DOUBLE_EQ(star.magnitude, 14.2);
  EXPECT_EQ(star.bandMilli[kSlotU], 15000);
  EXPECT_EQ(star.bandMilli[kSlotV], 13456);  // truncated
  // 65.5359 scales to 65535.9 and truncates to 65535, the largest value that 16 unsigned bits can
  // hold.
  EXPECT_EQ(star.bandMilli[kSlotBP], 65535);
  EXPECT_EQ(star.bandMilli[kSlotB], 0);
  EXPECT_EQ(star.kind, 5);
  EXPECT_EQ(star.flags, 0x0041);
  EXPECT_EQ(star.pixelX, -1);
  EXPECT_EQ(star.pixelY, -1);
  EXPECT_EQ(star.instrumentalMagnitude, 0.0);
  // The returned reference is the stored star itself, so a caller can go on filling it in.
  EXPECT_EQ(&catalog.stars.back(), &star);

  const CatalogStar& unnamed = catalog.AddStar({}, {}, 0, 0, 0, {}, 0, 0);
  EXPECT_STREQ(unnamed.id, "");
  EXPECT_EQ(catalog.stars.size(), 2u);
}

TEST(StarCatalog, AddStarForBandPicksTheCatalogsBand) {
  const BandMagnitudes bands = DistinctBands();
  // The same band index means a different slot in each catalog: index 4 is r for CMC15, g for
  // APASS and i for UCAC4. The -1 rows cover an index past the catalog's last band, a negative
  // index and an unknown catalog kind.
  struct Case {
    std::int16_t kind;
    int bandIndex;
    int slot;  // -1: none
  } cases[] = {
      {kCatalogCmc15, 0, kSlotB},
      {kCatalogCmc15, 2, kSlotR},
      {kCatalogCmc15, 4, kSlotr},
      {kCatalogCmc15, 5, -1},
      {kCatalogApass, 4, kSlotg},
      {kCatalogApass, 6, kSloti},
      {kCatalogApass, 7, -1},
      {kCatalogUcac4, 1, kSlotV},
      {kCatalogUcac4, 2, kSlotg},
      {kCatalogUcac4, 4, kSloti},
      {kCatalogGaiaDr2, 0, kSlotG},
      {kCatalogGaiaDr2, 1, -1},
      {kCatalogGaiaEdr3, 1, kSlotRP},
      {kCatalogGaiaEdr3, 2, kSlotBP},
      {kCatalogAtlas, 7, kSlotz},
      {kCatalogAtlas, -1, -1},
      {6, 0, -1},
  };
  for (const Case& c : cases) {
    StarCatalog catalog(nullptr);
    const CatalogStar& star =
        catalog.AddStarForBand(1, 2, 0.5, 20, 17.5, bands, c.bandIndex, c.kind);
    // Without a slot the passed 17.5 is kept as the magnitude. The limits 0.5 to 20 are wide, so a
    // fallback here comes from the missing band and not from the limits.
    const double expected = c.slot < 0 ? 17.5 : bands.value[c.slot];
    EXPECT_DOUBLE_EQ(star.magnitude, expected) << c.kind << " " << c.bandIndex;
    EXPECT_EQ((star.flags & kStarInMagnitudeLimits) != 0, c.slot >= 0)
        << c.kind << " " << c.bandIndex;
    // The U slot had a magnitude in the input, yet this way of adding a star leaves it at 0.
    EXPECT_EQ(star.bandMilli[kSlotU], 0);
    EXPECT_EQ(star.kind, c.kind);
    EXPECT_EQ(star.pixelX, -1);
  }
}

TEST(StarCatalog, AddStarForBandFlags) {
  // Band index 1 of UCAC4 is V. In these rows 0x0002 appears when V lies within the limits, with
  // the upper limit included, 0x0004 when both B and V are given, and 0x0400 when both BP and G
  // are given. A V of 11 against a maximum of 10.9 falls back to 99 and keeps only 0x0001.
  struct Case {
    double min, max;
    BandMagnitudes bands;
    double magnitude;
    std::uint16_t flags;
  } cases[] = {
      {9, 20, Bands({{kSlotB, 12}, {kSlotV, 11}}), 11, 0x0007},
      {9, 11, Bands({{kSlotV, 11}}), 11, 0x0003},                  // at the limit
      {9, 10.9, Bands({{kSlotV, 11}, {kSlotG, 12}}), 99, 0x0001},  // outside: the fallback
      {9, 20, Bands({{kSlotB, 12}, {kSlotBP, 11}, {kSlotG, 10}}), 99, 0x0001 | 0x0400},
      {9, 20, Bands({{kSlotBP, 11}}), 99, 0x0001},
  };
  for (const Case& c : cases) {
    StarCatalog catalog(nullptr);
    const CatalogStar& star =
        catalog.AddStarForBand(1, 2, c.min, c.max, 99, c.bands, 1, kCatalogUcac4);
    EXPECT_DOUBLE_EQ(star.magnitude, c.magnitude);
    EXPECT_EQ(star.flags, c.flags) << c.magnitude;
  }
}

TEST(StarCatalog, ListsFollowTheFlagsAndClearEmptiesAll) {
  StarCatalog catalog(nullptr);
  catalog.AddStar("a", {}, 0, 0, 0, {}, 0, kStarFromCatalog | kStarInMagnitudeLimits);
  catalog.AddStar("b", {}, 0, 0, 0, {}, 0, kStarFromCatalog);
  catalog.AddStar("c", {}, 0, 0, 0, {}, 0, kStarChart);
  catalog.AddStar("d", {}, 0, 0, 0, {}, 0, kStarInMagnitudeLimits);
  catalog.RebuildLists();
  // Joining the ids in list order checks the membership and the order of a list in one comparison.
  auto ids = [](const CatalogStarRefs& refs) {
    std::string text;
    for (const CatalogStar* star : refs) text += star->id;
    return text;
  };
  EXPECT_EQ(ids(catalog.photometryStars), "ad");
  EXPECT_EQ(ids(catalog.usableStars), "ab");
  // The lists hold pointers to the stars, so they must be emptied together with the container or
  // they would dangle.
  catalog.Clear();
  EXPECT_TRUE(catalog.stars.empty());
  EXPECT_TRUE(catalog.photometryStars.empty());
  EXPECT_TRUE(catalog.usableStars.empty());
}

TEST(StarCatalog, NearestStarToPixelThroughTheFirstFrame) {
  varnu::test::ScopedDataDir data;
  varnu::test::RunPortsDouble main;
  StarCatalog catalog(&main, &main);
  auto frame = std::make_unique<ImgFrame>();
  frame->SetSize(100, 100);
  frame->plateSolution() = ArcsecondSolution();
  const WCSSolution& solution = frame->plateSolution();
  for (auto [x, y] : {std::pair{10.0, 10.0}, {13.0, 14.0}, {80.0, 80.0}}) {
    // The sky positions come from the same solution that the search uses, so each star falls back
    // onto the pixel it was made from.
    const SkyPosition sky = solution.PixelToSky(x, y);
    catalog.AddStar({}, {}, sky.ra, sky.dec, 0, {}, 0, kStarFromCatalog);
  }
  catalog.RebuildLists();
  EXPECT_EQ(catalog.FindNearestStarToPixel(catalog.stars, 11, 10).star, nullptr);  // no frame

  ImgFrame& first = *main.runFrames.emplace_back(std::move(frame));
  // A frame alone is not enough: its solution is filled in but not yet marked valid, so the search
  // must still find nothing.
  EXPECT_EQ(catalog.FindNearestStarToPixel(catalog.stars, 11, 10).star, nullptr);  // no solution
  first.SetPlateSolutionValid(true);
  first.UpdatePlateGeometry();
  // At one arcsecond per pixel the expected distances below are the same number in either unit, so
  // the table rests on this scale.
  ASSERT_NEAR(first.pixelScale(), 1.0, 1e-3);

  // From (12, 13) the star at (13, 14) is 1.41 away and the one at (10, 10) is 3.61 away, so the
  // second star wins. From (40, 40) the nearest is about 37 away, which is beyond the search's
  // reach and gives a null star with distance 1e9.
  struct Case {
    double x, y;
    int star;  // index in the catalog, -1 none
    double distance;
  } cases[] = {
      {11, 10, 0, 1.0},
      {12, 13, 1, std::hypot(1.0, 1.0)},
      {83, 83, 2, std::hypot(3.0, 3.0)},
      {40, 40, -1, 1e9},
  };
  for (const Case& c : cases) {
    // The search accepts both the star container and a pointer list, and both must return the same
    // star object.
    for (const NearestCatalogStar found :
         {catalog.FindNearestStarToPixel(catalog.stars, c.x, c.y),
          catalog.FindNearestStarToPixel(catalog.usableStars, c.x, c.y)}) {
      const CatalogStar* expected =
          c.star < 0 ? nullptr : &*std::next(catalog.stars.begin(), c.star);
      EXPECT_EQ(found.star, expected) << c.x << " " << c.y;
      EXPECT_NEAR(found.distance, c.distance, 1e-3) << c.x << " " << c.y;
    }
  }
}

TEST(PixelMatchesSky, WithinAHundredthOfADegreeEachWay) {
  const WCSSolution solution = ArcsecondSolution();
  const SkyPosition at = solution.PixelToSky(20, 30);
  // The limit is a box and not a circle: 0.0099 in both axes matches although the combined offset
  // is 0.014. Right ascension is compared without a cosine factor, so 0.0101 fails at declination
  // 20 although it spans only 0.0095 degrees of sky. Whole turns drop out, as -359.995 counts as
  // 0.005.
  struct Case {
    double dRa, dDec;
    bool matches;
  } cases[] = {
      {0, 0, true},       {0.0099, 0.0099, true}, {0.0101, 0, false},  {0, -0.0101, false},
      {-0.0099, 0, true}, {360.0, 0, true},       {-359.995, 0, true}, {180.0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PixelMatchesSky(solution, at.ra + c.dRa, at.dec + c.dDec, 20, 30), c.matches)
        << c.dRa << " " << c.dDec;

  // Across 0 h: the shorter way round the circle.
  WCSSolution nearZero = solution;
  // Pixel (50, 50) is the reference pixel and now lies at 0.001 degrees. The position 359.999 is
  // then only 0.002 away across zero, where a plain difference would give 359.998. The CD terms
  // are unchanged, so the copied inverse still holds.
  nearZero.CRVAL1 = 0.001;
  const SkyPosition edge = nearZero.PixelToSky(50, 50);
  EXPECT_TRUE(PixelMatchesSky(nearZero, edge.ra + 359.995, edge.dec, 50, 50));
  EXPECT_TRUE(PixelMatchesSky(nearZero, 359.999, 20.0, 50, 50));
}

}  // namespace
