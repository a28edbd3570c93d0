#include "reports/object_photometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "improc/list_statistics.h"
#include "photometry/magnitude_zero_point.h"
#include "reports/extinction.h"
#include "reports/observation_test_field.h"
#include "tracker/reference_stars.h"

namespace {

using varnu::test::ObservationTestField;
using Field = ObservationTestField;

constexpr double kObjectX = 200.5, kObjectY = 150.5;

// count stars of magnitude 14 on a ring of 60 pixels around the object; blank ones are in the
// catalog but not on the image.
std::vector<CatalogStar*> AddRing(Field& field, int count, int blank = 0) {
  std::vector<CatalogStar*> stars;
  for (int k = 0; k < count; ++k) {
    const double a = 2.0 * 3.141592653589793 * k / count;
    stars.push_back(&field.AddStar(kObjectX + 60.0 * std::cos(a), kObjectY + 60.0 * std::sin(a),
                                   14.0, k < blank ? 0.0 : 14.0));
  }
  return stars;
}

bool AutoSelect(Field& field, CatalogStarRefs& out, double objectFlux) {
  const PixelFrame image = field.Render();
  const SkyPosition at = Field::Truth(kObjectX, kObjectY);
  ApertureResult object;
  object.flux = objectFlux;
  return PerformCompStarAutoSelect(field.context, image, Field::width, Field::height,
                                   field.frame().solution, Field::width, Field::height, at.ra,
                                   at.dec, field.catalog.photometryStars, out,
                                   field.context.catalogSettings, field.context.aperture, object);
}

TEST(ObjectPhotometryTest, AutomaticChoiceTakesSevenOfEnoughCandidates) {
  struct Case {
    int candidates;
    bool ok;
    std::size_t used;
    std::vector<std::string> logs;
  };
  const Case cases[] = {
      {8, true, 7, {}},
      {5, true, 5, {}},
      {4, false, 0, {"PerformCompStarAutoSelect: Error: NumStars=[4]; Minimum=[5]"}},
  };
  for (const Case& c : cases) {
    Field field;
    AddRing(field, c.candidates);
    CatalogStarRefs out;
    EXPECT_EQ(AutoSelect(field, out, 5000.0), c.ok) << c.candidates;
    EXPECT_EQ(out.size(), c.used) << c.candidates;
    EXPECT_EQ(field.logs, c.logs) << c.candidates;
  }
}

TEST(ObjectPhotometryTest, MinimumAndRequiredCounts) {
  struct Case {
    std::int32_t noMinimum;
    std::int32_t stored;
    std::int32_t minimum;
    std::int32_t required;
  };
  const Case cases[] = {
      {0, 0, 5, 3},  {0, 4, 4, 2},     {0, 12, 12, 7}, {0, 1, 1, 1},
      {0, -3, 1, 1}, {0, 400, 151, 7}, {1, 12, 1, 1},
  };
  for (const Case& c : cases) {
    StarCatalogSettings settings;
    settings.noMinimumStarCount = c.noMinimum;
    settings.minimumStarCount = c.stored;
    const CompStarCounts counts = CompStarCountsFor(settings);
    EXPECT_EQ(counts.minimum, c.minimum) << c.stored;
    EXPECT_EQ(counts.required, c.required) << c.stored;
  }
}

// On a sky without noise a blank candidate measures no light: nearest the faint object's flux,
// yet never taken.
TEST(ObjectPhotometryTest, CandidatesWithoutLightAreNeverTaken) {
  struct Case {
    std::int32_t minimum;
    bool ok;
    std::vector<std::string> logs;
  };
  const Case cases[] = {
      {0, true, {}},
      {8, false, {"PerformCompStarAutoSelect: Error: Found=[5], Required=[6]"}},
  };
  for (const Case& c : cases) {
    Field field;
    field.noise = 0.0;
    field.context.catalogSettings.minimumStarCount = c.minimum;
    const std::vector<CatalogStar*> ring = AddRing(field, 8, 3);
    CatalogStarRefs out;
    EXPECT_EQ(AutoSelect(field, out, 1.0), c.ok) << c.minimum;
    EXPECT_EQ(field.logs, c.logs) << c.minimum;
    EXPECT_EQ(out.size(), 5u) << c.minimum;
    for (const CatalogStar* star : out) {
      EXPECT_GT(star->measured[kMeasuredFlux], 1.0001) << c.minimum;
      EXPECT_NE(star, ring[0]);
    }
  }
}

struct PhotometryRun {
  Field field;
  CatalogStarRefs given;
  CatalogStarRefs used;
  PixelFrame image;

  PhotometryRun() {
    field.noise = 0.0;
    field.Draw(kObjectX, kObjectY, Field::FluxOf(15.0));
  }
  PhotometryInputs Inputs(bool automatic = false) {
    image = field.Render();
    PhotometryInputs in;
    in.context = &field.context;
    in.frame = &field.frame();
    in.starImage = in.objectImage = image;
    in.solution = &field.frame().solution;
    in.catalog = &field.catalog;
    in.givenCompStars = automatic ? nullptr : &given;
    in.compStarsOut = &used;
    in.aperture = &field.context.aperture;
    in.width = Field::width;
    in.height = Field::height;
    in.x = kObjectX;
    in.y = kObjectY;
    in.imageIndex = 0;
    return in;
  }
  // Comparison stars of equal light at pixel centres, catalogued offset magnitudes fainter.
  void AddCompStars(const std::vector<double>& offsets, std::uint16_t flags = 0) {
    for (double offset : offsets) {
      const double x = 60.5 + 40.0 * static_cast<double>(given.size());
      given.push_back(&field.AddStar(x, 60.5, 14.0 + offset, 14.0, flags));
    }
  }
};

double ZeroPointOf(const std::vector<double>& offsets, std::uint16_t lastFlags = 0) {
  PhotometryRun run;
  run.AddCompStars(std::vector<double>(offsets.begin(), offsets.end() - 1));
  run.AddCompStars({offsets.back()}, lastFlags);
  const auto result = ComputeObjectPhotometry(run.Inputs());
  return result ? result->zeroPoint : -99.0;
}

TEST(ObjectPhotometryTest, ZeroPointIsTheMedianOfTheOffsets) {
  const double base = ZeroPointOf({0.0});
  struct Case {
    const char* name;
    std::vector<double> offsets;
    double expected;
  };
  const Case cases[] = {
      {"two: their mean", {0.1, -0.3}, -0.1},
      {"three: the middle", {0.3, -0.2, 0.1}, 0.1},
      {"four: the third smallest", {0.3, -0.2, 0.1, 0.0}, 0.1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ZeroPointOf(c.offsets) - base, c.expected, 1e-6) << c.name;
  EXPECT_NEAR(ZeroPointOf({0.0, 1.0}, kStarCheck) - base, 0.0, 1e-6) << "check star";
}

TEST(ObjectPhotometryTest, CheckStarIsListedInMeasurementOrder) {
  PhotometryRun run;
  run.AddCompStars({0.0});
  run.AddCompStars({1.0}, kStarCheck);
  run.AddCompStars({0.0});
  ASSERT_TRUE(ComputeObjectPhotometry(run.Inputs()));
  EXPECT_EQ(run.used, run.given);
}

TEST(ObjectPhotometryTest, RelativeModeStartsFromTheFirstMeasurement) {
  PhotometryRun run;
  run.field.context.catalogSettings.useComparisonInstrumental = true;
  run.AddCompStars({0.7});
  const auto first = ComputeObjectPhotometry(run.Inputs());
  ASSERT_TRUE(first);
  const CatalogStar& star = *run.given[0];
  EXPECT_DOUBLE_EQ(star.instrumentalMagnitude, -2.5 * std::log10(star.measured[kMeasuredFlux]));
  EXPECT_NEAR(first->zeroPoint, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(first->magnitudeUncertainty, 1.0 / first->object.snr);
  run.given[0]->instrumentalMagnitude += 0.25;  // an earlier image's reference stays
  const auto second = ComputeObjectPhotometry(run.Inputs());
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->zeroPoint, 0.25, 1e-9);
}

TEST(ObjectPhotometryTest, GivenObjectMeasurementLimits) {
  struct Case {
    const char* name;
    double flux;
    double snr;
    double magnitudeAboveZero;
    double uncertainty;
  };
  const Case cases[] = {
      {"no light counts as 1", 0.0, 20.0, 0.0, 1.0 / 20.0},
      {"faint signal", 100.0, 0.5, -5.0, 1.0},
      {"no signal at all", 100.0, 0.0, -5.0, 1.0},
  };
  for (const Case& c : cases) {
    PhotometryRun run;
    run.field.context.instrumentalMagnitudes = true;
    PhotometryInputs in = run.Inputs();
    ApertureResult object;
    object.flux = c.flux;
    object.snr = c.snr;
    in.givenObjectMeasurement = object;
    const auto result = ComputeObjectPhotometry(in);
    ASSERT_TRUE(result) << c.name;
    EXPECT_DOUBLE_EQ(result->magnitude - result->zeroPoint, c.magnitudeAboveZero) << c.name;
    EXPECT_DOUBLE_EQ(result->magnitudeUncertainty, c.uncertainty) << c.name;
  }
}

// The object's noise is flux / gain plus the sky's over the aperture, so flux^2 / snr^2 drops
// by flux (1 - 1/4) when the active observatory's camera gives 4 electrons per count.
TEST(ObjectPhotometryTest, ObjectSignalToNoiseTakesTheCameraGain) {
  const auto measure = [](std::optional<double> gain) {
    PhotometryRun run;
    run.field.noise = 10.0;
    run.field.context.instrumentalMagnitudes = true;
    if (gain) {
      run.field.context.observatory = Observatory{};
      run.field.context.observatory->timing.cameraGain = *gain;
    }
    const auto result = ComputeObjectPhotometry(run.Inputs());
    return result ? result->object : ApertureResult{};
  };
  const ApertureResult none = measure(std::nullopt), unit = measure(1.0), four = measure(4.0);
  ASSERT_GT(unit.flux, 1000.0);
  EXPECT_EQ(none.snr, unit.snr);
  ASSERT_EQ(four.flux, unit.flux);
  const auto variance = [](const ApertureResult& r) { return r.flux * r.flux / (r.snr * r.snr); };
  EXPECT_NEAR(variance(unit) - variance(four), 0.75 * unit.flux, 1e-6 * unit.flux);
}

// Seen from the north pole a star's altitude is its declination: at 20 degrees the comparison
// star, 90 pixels south of the object, has measurably more extinction. Its extinction raises the
// zero point, the object's lowers the magnitude, and the comparison star's residual stays 0.
TEST(ObjectPhotometryTest, ExtinctionCorrection) {
  std::optional<Observatory> pole = Observatory{};
  pole->latitude = 90.0;
  const auto measure = [&pole](double coefficient) {
    PhotometryRun run;
    run.field.context.observatory = pole;
    run.AddCompStars({0.3});  // at (60.5, 60.5)
    PhotometryInputs in = run.Inputs();
    in.extinctionCoefficient = coefficient;
    return ComputeObjectPhotometry(in);
  };
  const auto plain = measure(0.0);
  const auto corrected = measure(0.5);
  ASSERT_TRUE(plain && corrected);
  const double time = Field().frame().time;
  const SkyPosition star = Field::Truth(60.5, 60.5);
  const SkyPosition object = Field::Truth(kObjectX, kObjectY);
  const double starExtinction = ComputeExtinction(pole, time, star.ra, star.dec, 0.5);
  const double objectExtinction = ComputeExtinction(pole, time, object.ra, object.dec, 0.5);
  ASSERT_GT(starExtinction - objectExtinction, 1e-3);
  EXPECT_NEAR(corrected->zeroPoint - plain->zeroPoint, starExtinction, 1e-9);
  EXPECT_NEAR(corrected->magnitude - plain->magnitude, starExtinction - objectExtinction, 1e-9);
  EXPECT_DOUBLE_EQ(corrected->magnitudeUncertainty, 1.0 / corrected->object.snr);
}

TEST(ObjectPhotometryTest, PerImageZeroPointReplacesTheAutomaticOne) {
  PhotometryRun run;
  AddRing(run.field, 8);
  run.field.context.catalogSettings.zeroPointsFromGlobalSolution = true;
  run.field.context.imageZeroPoints = {{21.5, 0.0009}};
  const auto automatic = ComputeObjectPhotometry(run.Inputs(true));
  ASSERT_TRUE(automatic);
  EXPECT_DOUBLE_EQ(automatic->zeroPoint, 21.5);
  EXPECT_DOUBLE_EQ(automatic->magnitudeUncertainty,
                   std::sqrt(0.0009 + 1.0 / (automatic->object.snr * automatic->object.snr)));
  run.AddCompStars({0.0});
  const auto given = ComputeObjectPhotometry(run.Inputs());
  ASSERT_TRUE(given);
  EXPECT_NEAR(given->zeroPoint, Field::zeroPoint, 0.1);
}

// The stored zero point of the fixed circle, and a user's circle of 1.5 pixels that holds 15 %
// less of each star: the object still reads its drawn magnitude.
TEST(ObjectPhotometryTest, PerImageZeroPointFollowsTheObjectsAperture) {
  PhotometryRun run;
  const std::vector<CatalogStar*> ring = AddRing(run.field, 8);
  const PixelFrame image = run.field.Render();
  std::vector<double> stored;
  for (const CatalogStar* star : ring) {
    const PixelPosition at = run.field.frame().solution.SkyToPixel(star->ra, star->dec);
    const double flux =
        MeasureApertureCircular(image, ZeroPointAperture(), run.field.context.sky, at.x, at.y, 0)
            .flux;
    stored.push_back(14.0 + 2.5 * std::log10(flux));
  }
  run.field.context.catalogSettings.zeroPointsFromGlobalSolution = true;
  run.field.context.imageZeroPoints = {{MedianOfList(stored), 0.0}};
  for (ApertureShape& member : run.field.context.aperture.members)
    member.semiAxisA = member.semiAxisB = 1.5;
  const auto measured = ComputeObjectPhotometry(run.Inputs(true));
  ASSERT_TRUE(measured);
  EXPECT_NEAR(measured->magnitude, 15.0, 0.03);
}

TEST(ObjectPhotometryTest, GivenStarsOffTheImageAreLeftOut) {
  Field field;
  CatalogStar& on = field.AddStar(100.5, 100.5, 14.0);
  CatalogStar& off = field.AddStar(-20.5, 100.5, 14.0);
  CatalogStar& present = field.AddStar(300.5, 100.5, 14.0, 14.0, kStarAlreadyMeasured);
  present.measured[kMeasuredFlux] = 1234.0;
  const PixelFrame image = field.Render();
  CatalogStarRefs out;
  EXPECT_TRUE(MeasureCompStars(field.context, image, Field::width, Field::height,
                               field.frame().solution, field.context.aperture, out,
                               {&on, &off, &present}));
  EXPECT_EQ(out, (CatalogStarRefs{&on, &present}));
  EXPECT_NEAR(on.measured[kMeasuredCentroidX], 100.5, 0.05);
  EXPECT_NEAR(on.measured[kMeasuredFlux], Field::FluxOf(14.0), 0.05 * Field::FluxOf(14.0));
  EXPECT_EQ(present.measured[kMeasuredFlux], 1234.0);
}

}  // namespace
