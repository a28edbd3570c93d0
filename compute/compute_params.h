#pragma once
// The scalar parameters the set-ups pass to their operations.

#include <cstdint>

struct ComputeParams {
  std::uint16_t flag = 0;
  std::uint16_t saturationLevel = 0;
  std::uint16_t countThreshold = 0;
  std::int32_t regionMode = 0;
  // Calibration.
  std::int32_t useDark = 0, useFlat = 0;
  float darkScale = 0.0f, flatScale = 0.0f, gain = 0.0f, offset = 0.0f;
  std::uint16_t frameIndex = 0;
  // Smoothing.
  std::int32_t sourceSelection = 0, orderStatistic = 0;
  float scale = 0.0f;
  std::int32_t useMean = 0, normalise = 0;
  std::uint16_t windowLength = 0;
  // Star extraction.
  float backgroundLevel = 0.0f;
  std::uint16_t mode = 0;
};
