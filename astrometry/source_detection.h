#pragma once
// Sources of a 16-bit frame from the simplexy extractor, re-centroided with the profile fit,
// away from the edges and brightest first.

#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::size_t kMaxDetectedSources = 99000;
inline constexpr std::int32_t kSourceEdge = 15;

struct DetectedSource {
  float x = 0.0f;
  float y = 0.0f;
  float flux = 0.0f;
  float background = 0.0f;
};

// Sort order: flux descending.
inline bool CompareSourceFlux(const DetectedSource& a, const DetectedSource& b) {
  return a.flux > b.flux;
}

// Appends the frame's sources to sources, sorts the whole list and keeps the first 99000.
// downsample 0 counts as 1. 0 when the extractor ran, -1 (sources unchanged) when it failed.
std::int32_t DetectSources(std::span<const std::uint16_t> pixels, std::int32_t width,
                           std::int32_t height, std::int32_t downsample,
                           std::vector<DetectedSource>& sources);
