#pragma once
// One star from the extractors to their users; a new record is all zeros.

#include <array>
#include <cstdint>

struct StarMeasurement {
  float skyLimit = 0.0f;  // sky mean + 6 sky standard deviations
  double snr = 0.0;
  double peakSignificance = 0.0;
  double sky = 0.0;         // median of the sky annulus
  double centroided = 0.0;  // 1.0 when re-centroiding succeeded
  double x = 0.0;
  double y = 0.0;
  std::int32_t sum = 0;  // the detection map at the seed, later the aperture flux
  std::int32_t seedX = 0;
  std::int32_t seedY = 0;
  std::int32_t peakX = 0;  // in an extractor's output: 1 when flat-topped
  std::int32_t peakY = 0;

  // Filled by the star match alignment.
  std::array<std::int16_t, 24> descriptor{};  // 12 x then 12 y neighbour offsets, 1/30 px
  double transformedX = 0.0;                  // reference stars: their own position
  double transformedY = 0.0;
  double correctedX = 0.0;  // after the local correction
  double correctedY = 0.0;
  double prevDistance = 0.0;  // to the neighbouring vertices of a polygon ring
  double nextDistance = 0.0;
  double angle = 0.0;  // about the polygon centroid: radians, in angle copies degrees [0, 360)
};

// Sort order: sum descending.
inline bool CompareMeasurementSumDesc(const StarMeasurement& a, const StarMeasurement& b) {
  return a.sum > b.sum;
}
