/*
 * Tests run synthetic star fields through MeasureCompStarFrame and compare the records with the
 * catalog the fields were built from. Field holds one plate, a catalog whose positions and
 * magnitudes are derived from the pixel stars, and the observation context; its Inputs method
 * bundles them with one frame. Expected values therefore come from the same geometry that placed
 * the stars, not from stored results. The cases cover two frames with different pointings, a star
 * beyond the frame edge, and a missing context or plate.
 */
#include "photometry/comp_star_observation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "astrometry/test_star_field.h"
#include "tests/simple_plate.h"

namespace {

using varnu::test::SimplePlate;
using varnu::test::StarField;
using varnu::test::TestStar;

constexpr double kRa = 150.0, kDec = 20.0;
constexpr int kSize = 120;
constexpr double kExposure = 30.0;

// Ties catalog brightness to the drawn amplitude with a zero point of 15: amplitude 3000 gives 15
// - 2.5 x 3.477 = 6.31, and 800 gives 7.74. Any other constant would do as long as all stars share
// it.
double Magnitude(double amplitude) {
  return 15.0 - 2.5 * std::log10(amplitude);
}

// Flat-sky distance, good enough for a field two arcminutes wide. The RA difference shrinks by
// cos(kDec), and there is no wrap at 360 degrees, so it suits only places near kRa.
double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
  const double dRa = (ra1 - ra2) * std::cos(kDec * std::numbers::pi / 180.0);
  return std::hypot(dRa, dec1 - dec2) * 3600.0;
}

// Eight catalog stars on a 1"/px plate; the first three are the active comparison stars.
struct Field {
  std::vector<TestStar> stars = {{30, 30, 3000}, {80, 40, 1500}, {45, 85, 800},  {95, 95, 2000},
                                 {20, 70, 1200}, {60, 60, 2500}, {100, 20, 900}, {70, 100, 1800}};
  WCSSolution plate = SimplePlate(60, 60, kRa, kDec);
  StarCatalog catalog{nullptr};
  ObservationContext context;
  CatalogStarRefs references;
  std::vector<ComparisonEntry> entries;

  // The stars are placed through the plate at pixel centres, hence the added 0.5. The lists are
  // rebuilt after the last AddStar and before usableStars is read, and the entries are copies, so
  // a test can alter one without touching the catalog.
  Field() {
    catalog.settings.valid = true;
    for (const TestStar& s : stars) {
      const SkyPosition sky = plate.PixelToSky(s.x + 0.5, s.y + 0.5);
      catalog.AddStar("", "", sky.ra, sky.dec, Magnitude(s.amplitude), {}, 0,
                      kStarFromCatalog | kStarGenericMagnitudeUsable);
    }
    catalog.RebuildLists();
    references = catalog.usableStars;
    for (std::size_t i = 0; i < 3; ++i) entries.push_back(*references[i]);
    context.catalogSettings = catalog.settings;
    for (ApertureShape& m : context.aperture.members) m.semiAxisA = m.semiAxisB = 5.0;
    context.frame = ObservationFrame{plate, true, kSize, kSize, false, 0.0, kExposure, 1.0};
  }
  // The initializer is positional and must follow the field order of CompStarFrameInputs. The
  // median stack stays empty because a frame with its own solution is measured through that. The
  // result points into this Field, which has to outlive it.
  CompStarFrameInputs Inputs(const PixelFrame& pixels, const WCSSolution& own, int index,
                             double time) {
    return {&context, &catalog, &references, {}, pixels, own, 2, index, time, kExposure};
  }
};

// The second frame points 8 px further right and 5 px further up, which its own plate says.
TEST(CompStarObservationTest, EachFrameGivesEveryStarItsFittedPlaceAndMagnitude) {
  Field f;
  std::vector<TestStar> shifted = f.stars;
  for (TestStar& s : shifted) s.x -= 8, s.y += 5;
  const auto first = StarField(kSize, kSize, f.stars, 1);
  const auto second = StarField(kSize, kSize, shifted, 2);
  // The reference pixel moves with the stars: 60 - 8 = 52 and 60 + 5 = 65. The star at (30, 30) is
  // drawn at (22, 35), still 30 px left of and below the reference, so its sky position is
  // unchanged.
  const WCSSolution secondPlate = SimplePlate(52, 65, kRa, kDec);
  const auto a = MeasureCompStarFrame(f.Inputs(first.view(), f.plate, 0, 1000.0), f.entries);
  const auto b = MeasureCompStarFrame(f.Inputs(second.view(), secondPlate, 1, 1060.0), f.entries);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Pointers to the optionals let both frames pass through the same checks; the first
    // dereference reaches the optional, the second its record.
    for (const auto* r : {&a[i], &b[i]}) {
      ASSERT_TRUE(*r) << i;
      const ObsRecord& m = **r;
      // At 1 arcsecond per pixel this allows a fifth of a pixel.
      EXPECT_LT(SeparationArcsec(m.ra, m.dec, f.entries[i].ra, f.entries[i].dec), 0.2) << i;
      EXPECT_NEAR(m.mag, f.entries[i].magnitude, 0.05) << i;
      EXPECT_GE(m.referenceStars, 3) << "a local plate fit";
      EXPECT_GT(m.rmsRA, 0.0);
      EXPECT_GT(m.rmsDec, 0.0);
      EXPECT_DOUBLE_EQ(m.rmsFit, std::hypot(m.rmsRA, m.rmsDec));
      EXPECT_GT(m.rmsMag, 0.0);
      EXPECT_GT(m.snr, 10.0);
      // One frame gives one record, so the first and last time, exposure and index coincide.
      EXPECT_EQ(m.timeFirst, m.timeLast);
      EXPECT_EQ(m.exposureFirst, kExposure);
      EXPECT_EQ(m.exposureLast, kExposure);
      EXPECT_EQ(m.firstIndex, m.lastIndex);
      EXPECT_DOUBLE_EQ(m.photAperture, 5.5);
      EXPECT_DOUBLE_EQ(m.pixelScale, 1.0);
      EXPECT_EQ(m.band, -1);
      EXPECT_EQ(m.catalog, -1);
    }
    EXPECT_EQ(a[i]->timeFirst, 1000.0);
    EXPECT_EQ(b[i]->timeFirst, 1060.0);
    EXPECT_EQ(b[i]->firstIndex, 1);
    // Pixels of the frame itself: the second frame's star sits 8 px left, 5 px lower.
    EXPECT_NEAR(a[i]->x - b[i]->x, 8.0, 0.1) << i;
    EXPECT_NEAR(b[i]->y - a[i]->y, 5.0, 0.1) << i;
  }
}

// A star off the frame gets a record of its frame with nothing measured, and leaves the others'
// zero point as it was.
TEST(CompStarObservationTest, AStarOffTheFrameIsRecordedEmptyAndLeftOutOfTheZeroPoint) {
  Field f;
  const auto frame = StarField(kSize, kSize, f.stars, 3);
  const auto without = MeasureCompStarFrame(f.Inputs(frame.view(), f.plate, 2, 500.0), f.entries);
  ComparisonEntry off = f.entries[0];
  // Pixel 160.5 lies 40 px beyond the right edge of a 120 px frame. Only the position changes; the
  // copy keeps the magnitude of entry 0.
  const SkyPosition outside = f.plate.PixelToSky(kSize + 40.5, 30.5);
  off.ra = outside.ra;
  off.dec = outside.dec;
  off.measured[1] = 0.0;
  std::vector<ComparisonEntry> entries = f.entries;
  // Appended last, so indices 0 to 2 mean the same stars in both runs.
  entries.push_back(off);
  const auto with = MeasureCompStarFrame(f.Inputs(frame.view(), f.plate, 2, 500.0), entries);
  ASSERT_EQ(with.size(), 4u);
  ASSERT_TRUE(with[3]);
  EXPECT_EQ(with[3]->flux, 0.0);
  EXPECT_EQ(with[3]->mag, 0.0);
  EXPECT_EQ(with[3]->ra, 0.0);
  EXPECT_EQ(with[3]->referenceStars, 0);
  EXPECT_EQ(with[3]->timeFirst, 500.0);
  EXPECT_EQ(with[3]->firstIndex, 2);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(with[i] && without[i]);
    // Both runs use the same pixels and plate, so the extra entry is the only difference and the
    // magnitudes have to agree to rounding.
    EXPECT_DOUBLE_EQ(with[i]->mag, without[i]->mag) << i;
  }
}

TEST(CompStarObservationTest, WithoutContextNoRecordsWithoutPlateEmptyOnes) {
  Field f;
  const auto frame = StarField(kSize, kSize, f.stars, 4);
  CompStarFrameInputs in = f.Inputs(frame.view(), f.plate, 0, 10.0);
  in.context = nullptr;
  for (const auto& r : MeasureCompStarFrame(in, f.entries)) EXPECT_FALSE(r);

  in = f.Inputs(frame.view(), f.plate, 0, 10.0);
  in.ownSolution.reset();
  // Dropping the frame's own solution is not enough, since the first frame's plate in the context
  // would take over. The inputs hold a pointer to f.context, so this change is seen although they
  // were built earlier.
  f.context.frame->solved = false;
  const auto unsolved = MeasureCompStarFrame(in, f.entries);
  ASSERT_EQ(unsolved.size(), 3u);
  for (const auto& r : unsolved) {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->flux, 0.0);
    EXPECT_EQ(r->timeFirst, 10.0);
  }
}

}  // namespace
