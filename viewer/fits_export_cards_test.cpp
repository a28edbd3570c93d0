/*
 * Checks the scale and rotation cards against small hand-built CD matrices, and the exposure
 * choice with and without an exposure already present. Each row starts from fresh cards, so no
 * value carries over between cases.
 */
#include "viewer/fits_export_cards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "imagemodel/wcs_solution.h"

namespace {

WCSSolution Cd(double a, double b, double c, double d) {
  WCSSolution s;
  s.CD1_1 = a;
  s.CD1_2 = b;
  s.CD2_1 = c;
  s.CD2_2 = d;
  return s;
}

TEST(FitsExportCards, PlateScaleAndRotationFromTheCdMatrix) {
  // One arcsecond per pixel, in degrees; hence the very tight tolerance on CDELT below.
  constexpr double p = 1.0 / 3600.0;
  const double r = 30.0 * std::numbers::pi / 180.0;
  const struct {
    WCSSolution cd;
    double cdelt1, cdelt2, crota1, crota2;
  } cases[] = {
      // East left, north up: the determinant is negative, CDELT1 turns negative and CROTA1,
      // taken from CD1_1 without that sign, reads 180.
      {Cd(-p, 0, 0, p), -p, p, 180.0, 0.0},
      {Cd(p, 0, 0, p), p, p, 0.0, 0.0},
      // Rotated by 30 degrees, unflipped.
      {Cd(p * std::cos(r), -p * std::sin(r), p * std::sin(r), p * std::cos(r)), p, p, -30.0, -30.0},
  };
  for (const auto& c : cases) {
    FitsExtraCards cards;
    SetPlateScaleCards(cards, c.cd);
    EXPECT_NEAR(*cards.cdelt1, c.cdelt1, 1e-15);
    EXPECT_NEAR(*cards.cdelt2, c.cdelt2, 1e-15);
    // In the rotated case CROTA1 is atan2(-sin 30, cos 30) = -30 degrees. In the mirrored case g
    // is -1, which keeps the zero positive and the result at +180 instead of -180.
    EXPECT_NEAR(*cards.crota1, c.crota1, 1e-9);
    EXPECT_NEAR(*cards.crota2, c.crota2, 1e-9);
  }
}

TEST(FitsExportCards, ExposureChoice) {
  SaveFitsOptions options;
  // Differs from the 180 in the table, so a replaced exposure cannot be mistaken for a kept one.
  options.customExposure = 42.0;
  const struct {
    std::int32_t choice;
    std::optional<double> before, after;
  } cases[] = {{kExposureSumOfSelected, 180.0, 180.0},
               {kExposureFirstImage, 180.0, std::nullopt},
               {kExposureCustom, 180.0, 42.0},
               {kExposureCustom, std::nullopt, std::nullopt},
               {kExposureSumOfSelected, std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    FitsExtraCards cards;
    cards.exposure = c.before;
    options.exposureChoice = c.choice;
    ApplyExposureChoice(cards, options);
    EXPECT_EQ(cards.exposure, c.after) << c.choice;
  }
}

}  // namespace
