#include "tools/sample_night/sample_asteroid.h"

#include <cmath>

#include "foundation/printf_text.h"
#include "orbits/designation_packing.h"
#include "orbits/mpcorb_line.h"
#include "orbits/two_body_positions.h"

namespace {

// The Gaussian gravitational constant in degrees per day.
constexpr double kGaussDegreesPerDay = 0.01720209895 * 180 / 3.14159265358979323846;

void Put(std::string& line, std::size_t column, const std::string& text) {
  line.replace(column - 1, text.size(), text);
}

}  // namespace

double MeanDailyMotion(double semiMajorAxis) {
  return kGaussDegreesPerDay / std::pow(semiMajorAxis, 1.5);
}

std::optional<std::string> FormatMpcorbLine(const SampleElements& e) {
  const std::optional<std::string> packed = PackDesignation(e.designation);
  if (!packed) return std::nullopt;
  std::string line(202, ' ');
  Put(line, 1, *packed);
  Put(line, 9, PrintfText("%5.2f", e.H));
  Put(line, 15, PrintfText("%5.2f", e.G));
  Put(line, 21, e.epoch);
  Put(line, 27, PrintfText("%9.5f", e.meanAnomaly));
  Put(line, 38, PrintfText("%9.5f", e.perihelion));
  Put(line, 49, PrintfText("%9.5f", e.node));
  Put(line, 60, PrintfText("%9.5f", e.inclination));
  Put(line, 71, PrintfText("%9.7f", e.eccentricity));
  Put(line, 81, PrintfText("%11.8f", MeanDailyMotion(e.semiMajorAxis)));
  Put(line, 93, PrintfText("%11.7f", e.semiMajorAxis));
  Put(line, 106, "9");
  Put(line, 108, "MPO000000");
  Put(line, 118, "   12");
  Put(line, 124, "  1");
  Put(line, 128, "   1 days");
  Put(line, 138, "0.50");
  Put(line, 143, "M-v");
  Put(line, 147, "3Ek");
  Put(line, 151, "Varnu     ");
  Put(line, 162, "0000");
  Put(line, 176, e.designation);  // unnumbered: no number text in 167-174
  Put(line, 195, "20240301");
  return line;
}

std::optional<AsteroidPath> AsteroidPlaces(const std::string& line,
                                           std::span<const std::int64_t> times) {
  std::optional<OrbitRecord> record = ParseMpcorbRecord(line, kElementsMpcorb);
  if (!record) return std::nullopt;
  AsteroidPath path;
  for (std::size_t k = 0; k < times.size(); ++k) {
    ComputeTwoBodyPositions(std::span<OrbitRecord>(&*record, 1), static_cast<double>(times[k]));
    if (!record->positionValid) return std::nullopt;
    path.places.push_back(
        {record->computedRa * kRadiansPerDegree, record->computedDec * kRadiansPerDegree});
    if (k == 0) {
      path.speed = record->computedSpeed;
      path.angle = record->computedAngle;
      path.magnitude = record->computedMagnitude;
    }
  }
  return path;
}

std::vector<SampleElements> SampleExcerpt() {
  SampleElements known;
  known.designation = "2024 EV37";
  known.H = 19.0;
  known.node = 151.0;
  known.perihelion = 10.0;
  known.inclination = 8.0;
  std::vector<SampleElements> all = {known};
  const char* others[] = {"2023 QA12", "2022 WK40", "2021 TD88"};
  for (int k = 0; k < 3; ++k) {
    SampleElements e = known;
    e.designation = others[k];
    e.node = std::fmod(known.node + 70.0 * (k + 1), 360.0);
    e.meanAnomaly = 40.0 + 90.0 * k;
    e.semiMajorAxis = 2.3 + 0.2 * k;
    all.push_back(e);
  }
  return all;
}
