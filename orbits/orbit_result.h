#pragma once
// One loaded orbit: the solution, its fit summary and the observations of the fit, as an orbit
// result block carries them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kOrbitSolutionBytes = 336;
inline constexpr std::size_t kOrbitFitSummaryBytes = 136;
inline constexpr std::size_t kResidualObsBytes = 296;

// Element order of the sigma and value arrays.
enum OrbitElement : std::size_t {
  kElementP,
  kElementM,
  kElementN,
  kElementA,
  kElementE,
  kElementQ,
  kElementBigQ,
  kElementI,
  kElementPeri,
  kElementNode,
  kElementCount
};

struct OrbitSolution {
  double stateEpochJd = 0.0;
  std::array<double, 6> state{};  // heliocentric position, then velocity
  std::string name;
  double perihelionJd = 0.0;
  double epochJd = 0.0;
  std::array<double, kElementCount> sigmas{};
  std::array<double, 3> unused{};
  std::array<double, kElementCount> values{};
  double h = 0.0;
  double g = 0.0;
};

struct OrbitFitSummary {
  double rms = 0.0;
  double weightedRms = 0.0;
  double u = 0.0;
  double pNeo = 0.0;              // a fraction
  std::array<double, 8> moids{};  // Mercury to Neptune
  double firstJd = 0.0;
  double lastJd = 0.0;
  std::int32_t usedCount = 0;
  std::int32_t residualCount = 0;
};

// A value of -1 in the fields marked "-1: none" means none.
struct ResidualObs {
  double jd = 0.0;
  std::string station;
  double ra = 0.0;  // degrees
  double dec = 0.0;
  double raResidual = 0.0;  // observed minus computed
  double decResidual = 0.0;
  double rate = 0.0;       // arcmin per hour
  double pa = 0.0;         // degrees
  double magnitude = 0.0;  // 99 or more: none
  double magnitudeResidual = 0.0;
  double elongation = 0.0;  // degrees; -1: none
  double phase = 0.0;
  double altitude = 0.0;
  double azimuth = 0.0;
  double sunAltitude = 0.0;
  double sunAzimuth = 0.0;
  double timing = 0.0;       // -1: none
  double timingSigma = 0.0;  // seconds
  double shift = 0.0;        // -1: none
  double shiftSigma = 0.0;
  bool used = false;
  double delta = 0.0;  // AU from the observer
  double r = 0.0;      // AU from the Sun
};

struct OrbitResult {
  OrbitSolution solution;
  OrbitFitSummary summary;
  std::vector<ResidualObs> residuals;
};

OrbitSolution DecodeOrbitSolution(std::span<const unsigned char, kOrbitSolutionBytes> bytes);
OrbitFitSummary DecodeOrbitFitSummary(std::span<const unsigned char, kOrbitFitSummaryBytes> bytes);
ResidualObs DecodeResidualObs(std::span<const unsigned char, kResidualObsBytes> bytes);
