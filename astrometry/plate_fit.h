#pragma once
// Plate constants from matched stars: pairs of measured stars are matched to pairs of catalog
// stars, and a polynomial from measured (x, y) to standard coordinates (xi, -eta) in degrees is
// refined by least squares.

#include <array>
#include <cstdint>
#include <span>

struct PlateFitStar {
  double x = 0.0;
  double y = 0.0;
  std::int32_t flux = 0;  // 0 when unknown
};

struct PlateFitReference {
  double ra = 0.0;             // degrees
  double dec = 0.0;            // degrees
  std::int16_t magnitude = 0;  // times 100
};

struct PlateFitParams {
  double ra0 = 0.0;  // tangent point, degrees
  double dec0 = 0.0;
  double separationRatio = 1.21;   // squared separations may differ by this factor
  double matchTolerance = 1.0;     // arcseconds
  double rotationTolerance = 0.0;  // 0: no rotation test
  double expectedRotation = 0.0;   // radians; 0 tests the tangent of the rotation instead
};

inline constexpr std::int32_t kPlateTerms = 66;  // orders up to 10

struct PlateModel {
  double order = 1.0;
  double zeroPoint = 0.0;
  double ra0 = 0.0;
  double dec0 = 0.0;
  // Monomials 1; x, y; x^2, xy, y^2; ... highest power of x first.
  std::array<double, kPlateTerms> xi{};
  std::array<double, kPlateTerms> eta{};  // of -eta

  // Adds the terms of degree 2 and up to out (xi, -eta).
  void Evaluate(double x, double y, std::array<double, 2>& out) const;
};

struct PlateFitResult {
  std::int32_t matched = 0;  // in the last pass
  double rmsXi = 0.0;        // arcseconds, 0 without a last pass
  double rmsEta = 0.0;
  double rmsTotal = 0.0;
};

struct NearestReference {
  double distance = 0.0;  // the tolerance when none is closer
  std::int32_t index = -1;
};

// Standard coordinates of a reference copy: x = xi, y = -eta, in degrees.
struct StandardPoint {
  double x = 0.0;
  double y = 0.0;
  std::int16_t magnitude = 0;
};

// Every star takes part in the refinement, the first matchCount in the pair matching; the
// requested order is read from model.
PlateFitResult FitPlateSolution(std::span<const PlateFitStar> stars, std::int32_t matchCount,
                                PlateModel& model, const PlateFitParams& params,
                                std::span<const PlateFitReference> references);
void ComputeMonomials(std::span<double> out, double x, double y, std::int32_t order);
// (xi, eta) in degrees to (ra, dec); the right ascension is not reduced to [0, 360).
double StandardToSky(std::array<double, 2>& point, double ra0, double dec0);
// references sorted by x.
NearestReference FindNearestReference(std::span<const StandardPoint> references, double x, double y,
                                      double tolerance);
