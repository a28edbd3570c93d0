/*
 * Measures the magnitude zero point of a synthetic star field whose true value is known, so the
 * result can be held against it. The fixture puts the field's pixels and plate solution in the
 * first frame and its stars in the main catalog. Tests then spoil, shorten or refill that catalog
 * before calling ComputeMagnitudeZeroPoint, and look at the return value, the error text and both
 * outputs. The star shuffle is tested alone, because repeatable results rest on its order being
 * the same on each call.
 */
#include "photometry/magnitude_zero_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "improc/thread_random.h"

#include "astrometry/catalog_test_frame.h"
#include "tests/synthetic_star_field.h"

namespace {

using namespace varnu::test;

// The synthetic field as the first frame, its stars in the main catalog with only a generic
// magnitude.
struct ZeroPointField {
  // starCount limits only the catalog; the pixels show the whole field regardless. With 0 the
  // catalog starts empty and a test can add stars with flags of its own.
  explicit ZeroPointField(std::size_t starCount = 1000) {
    frame().SetPixelSlice(field.pixels, field.width, field.height);
    frame().plateSolution() = field.solution;
    // The tests pass this owner on as the second argument of ComputeMagnitudeZeroPoint, so a null
    // owner later means no catalog.
    frame().SetOwner(&t.main);
    for (std::size_t k = 0; k < field.stars.size() && k < starCount; ++k) {
      const CatalogStar& s = field.stars[k];
      t.main.starCatalog.AddStar(
          {}, {}, s.ra, s.dec, s.magnitude, {}, kCatalogUcac4,
          kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable);
    }
    // Needed after the last AddStar and before photometryStars is read or shortened.
    t.main.starCatalog.RebuildLists();
  }
  ImgFrame& frame() { return *t.main.FirstFrame(); }

  SyntheticStarField field{20.0};
  CatalogTestFrame t{150.0, 20.0, SyntheticStarField::width, SyntheticStarField::height};
};

}  // namespace

TEST(MagnitudeZeroPoint, RecoversTheFieldsZeroPointTheSameEachTime) {
  ZeroPointField f;
  MagnitudeZeroPoint first, second;
  // The stale text shows that success empties error and does not merely leave it alone.
  std::string error = "left over";
  ASSERT_TRUE(ComputeMagnitudeZeroPoint(f.frame(), f.frame().owner(), 0, first, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_NEAR(first.zeroPoint, SyntheticStarField::zeroPoint, 0.02);
  EXPECT_LT(first.spread, 0.01);
  ASSERT_TRUE(ComputeMagnitudeZeroPoint(f.frame(), f.frame().owner(), 0, second, error));
  // Exact equality, with no tolerance: the second run must use the same stars in the same order.
  EXPECT_EQ(first.zeroPoint, second.zeroPoint);
  EXPECT_EQ(first.spread, second.spread);
}

// Each case breaks one precondition of an otherwise good field, so the text tells which check
// refused.
TEST(MagnitudeZeroPoint, RefusalsLeaveTheOutputs) {
  const struct {
    const char* text;
    void (*spoil)(ZeroPointField&);
  } cases[] = {
      {"Image must be plate solved",
       [](ZeroPointField& f) { f.frame().SetPlateSolutionValid(false); }},
      {"Star catalog not loaded", [](ZeroPointField& f) { f.t.main.starCatalog.Clear(); }},
      {"Star catalog not loaded", [](ZeroPointField& f) { f.frame().SetOwner(nullptr); }},
      {"No suitable photometry stars found",
       [](ZeroPointField& f) { f.t.main.starCatalog.photometryStars.resize(2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZeroPointField f;
    c.spoil(f);
    // Values that a fit of this field would not give, so an untouched output differs from one
    // reset to zero.
    MagnitudeZeroPoint result{-7.0, -8.0};
    std::string error;
    EXPECT_FALSE(ComputeMagnitudeZeroPoint(f.frame(), f.frame().owner(), 0, result, error));
    EXPECT_EQ(error, c.text);
    EXPECT_EQ(result.zeroPoint, -7.0);
    EXPECT_EQ(result.spread, -8.0);
  }
}

// Two listed stars are refused outright above with another text. Here the list holds three, so
// measuring goes ahead, but only two lie on the frame: the call fails and still overwrites both
// outputs.
TEST(MagnitudeZeroPoint, TwoMeasuredStarsAreTooFewButStillGiveTheirMean) {
  ZeroPointField f(2);
  // A third photometry star off the frame is skipped.
  f.t.main.starCatalog.AddStar(
      {}, {}, 151.0, 21.0, 12.0, {}, kCatalogUcac4,
      kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable);
  f.t.main.starCatalog.RebuildLists();
  ASSERT_EQ(f.t.main.starCatalog.photometryStars.size(), 3u);
  MagnitudeZeroPoint result{-7.0, -8.0};
  std::string error;
  EXPECT_FALSE(ComputeMagnitudeZeroPoint(f.frame(), f.frame().owner(), 0, result, error));
  EXPECT_EQ(error, "Insufficient photometry stars");
  // Wider than the 0.02 used for the full field, as this mean rests on two stars.
  EXPECT_NEAR(result.zeroPoint, SyntheticStarField::zeroPoint, 0.05);
  EXPECT_GE(result.spread, 0.0);
  EXPECT_LT(result.spread, 0.01);
}

TEST(MagnitudeZeroPoint, ShuffleIsOneCycleTheSameEveryTime) {
  // Default stars are enough, since the order is compared by address.
  std::vector<CatalogStar> stars(7);
  CatalogStarRefs refs;
  for (CatalogStar& star : stars) refs.push_back(&star);
  const auto order = ShuffledPhotometryStars(refs);
  EXPECT_EQ(order, ShuffledPhotometryStars(refs));
  // Following each star to the place it moved to visits all of them before coming back.
  std::size_t at = 0, steps = 0;
  // One cycle through seven stars is back at place 0 after exactly 7 steps. A star 0 left in place
  // would end the walk after 1 step, and a walk that never returns stops at 8.
  do {
    at = static_cast<std::size_t>(std::find(order.begin(), order.end(), refs[at]) - order.begin());
    ++steps;
  } while (at != 0 && steps <= refs.size());
  EXPECT_EQ(steps, refs.size());
  // The two clock readings bracket the seed; equality is allowed because all three can fall in the
  // same second.
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  ShuffledPhotometryStars(refs);
  const auto after = static_cast<std::uint32_t>(std::time(nullptr));
  EXPECT_GE(ThreadRandom::State(), before);  // reseeded with the time, not left running
  EXPECT_LE(ThreadRandom::State(), after);
}

TEST(MagnitudeZeroPoint, StarsWithoutAMagnitudeInTheBandAreLeftOut) {
  ZeroPointField f(0);
  // Stars with odd k still carry their magnitude value, but not the flag that makes it usable.
  for (std::size_t k = 0; k < f.field.stars.size(); ++k) {
    const CatalogStar& s = f.field.stars[k];
    // Every other star in the photometry list has neither a band nor a usable generic magnitude.
    const std::uint16_t flags =
        k % 2 == 0 ? kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable
                   : kStarFromCatalog | kStarInMagnitudeLimits;
    f.t.main.starCatalog.AddStar({}, {}, s.ra, s.dec, s.magnitude, {}, kCatalogUcac4, flags);
  }
  f.t.main.starCatalog.RebuildLists();
  MagnitudeZeroPoint result;
  std::string error;
  ASSERT_TRUE(ComputeMagnitudeZeroPoint(f.frame(), f.frame().owner(), 0, result, error)) << error;
  EXPECT_NEAR(result.zeroPoint, SyntheticStarField::zeroPoint, 0.02);
  EXPECT_LT(result.spread, 0.01);
}
