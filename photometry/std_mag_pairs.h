#pragma once
// Standard-star measurements joined into pairs of neighbouring bands, the pair values a graph
// plots, the straight-line fit and the transform coefficients drawn from it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "photometry/transform_coefficients_file.h"

// One standard star measured on one image.
struct TransformMeasurement {
  double errTrue = 0.0;
  double errInst = 0.0;
  double peak = 0.0;
  double zeroPoint = 0.0;
  double trueMag = -99.0;  // -99: no catalogue magnitude
  double instMag = 0.0;
  double snr = 0.0;
  double time = 0.0;  // seconds since 1970, UTC
  double ra = 0.0;    // degrees
  double dec = 0.0;
  bool markDelete = false;
  std::int32_t imageIndex = 0;
  std::int32_t band = 0;
};

struct StdMagPairSettings {
  double minSnr = 50.0;
  double maxSnr = 900.0;
  std::int32_t minAdu = 0;
  std::int32_t maxAdu = 45000;
  std::int32_t symbolSize = 3;
};

struct StdMagPair {
  std::string typeName;
  bool hasThird = false;  // a third (R) measurement was found for a V-I pair
  double thirdTrueMag = 0.0, thirdInstMag = 0.0, thirdErrTrue = 0.0, thirdErrInst = 0.0;
  double trueMag1 = 0.0, trueMag2 = 0.0, instMag1 = 0.0, instMag2 = 0.0;
  double errTrue1 = 0.0, errTrue2 = 0.0, errInst1 = 0.0, errInst2 = 0.0;
  double peak1 = 0.0, peak2 = 0.0;
  double yErr = 0.0, x = 0.0, y = 0.0;
  double ra1 = 0.0, dec1 = 0.0, ra2 = 0.0, dec2 = 0.0;
  bool excluded = false, selected = false, deactivated = false, deleted = false;
  std::int32_t band1 = 0, band2 = 0;
};

// One "Horizontal:" entry: its text, bands, and its "Vertical:" entries with their kinds.
struct PairVertical {
  std::string_view text;
  int kind;
  std::string_view coefficient;
};
struct PairType {
  std::string_view text;
  std::int32_t band1, band2;
  std::vector<PairVertical> verticals;
};
std::span<const PairType> PairTypes();
const PairType* FindPairType(std::string_view text);

// The coefficient of a pair type and a vertical entry; nothing outside the table.
std::optional<std::string> CoefficientName(std::string_view typeText, std::string_view vertical);

// Pairs of the measurements within radiusArcsec; the measurements are left as they are.
std::vector<StdMagPair> BuildStdMagPairs(std::span<const TransformMeasurement> measurements,
                                         double radiusArcsec);

// x, y, yErr and the filter flag of every pair for a pair type (nullptr: none) and kind.
void ComputePairValues(std::span<StdMagPair> pairs, const PairType* type, int kind,
                       const StdMagPairSettings& settings);

struct LineFit {
  double slope = 0.0;
  double intercept = 0.0;
  double rSquared = 0.0;
  double meanError = 0.0;
};
// Least squares over the pairs neither excluded nor deactivated.
LineFit FitLine(std::span<const StdMagPair> pairs);

// Every coefficient of the pair types present, in table order.
std::vector<GeneratedCoefficient> GenerateCoefficients(std::span<StdMagPair> pairs,
                                                       const StdMagPairSettings& settings);
// The pair types of which a pair exists, in table order.
std::vector<const PairType*> PresentPairTypes(std::span<const StdMagPair> pairs);
