#pragma once
// The pixel passes of the region-editing windows: synthetic background over a region, and the
// static signal taken off a region. The region covers columns left .. right - 1 and rows
// top .. bottom - 1, clipped to the frame.

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <vector>

struct EditRegion {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;

  std::int32_t CentreX() const { return (left + right) / 2; }
  std::int32_t CentreY() const { return (top + bottom) / 2; }
  bool operator==(const EditRegion&) const = default;
};

// The frames (indices, in order) that a scope reaches: the current one, those isSelected
// reports, or all.
std::vector<std::int32_t> FramesInScope(std::int32_t scope, std::int32_t frameCount,
                                        std::int32_t current,
                                        const std::function<bool(std::int32_t)>& isSelected);

// Draws a warm-up of 100 to 1099 normal values; when they sum to less than 1 the frame is left
// alone (false). Otherwise each region pixel, column by column, becomes the next draw.
bool FillRegionWithNoise(std::mt19937 generator, std::span<std::uint16_t> pixels,
                         std::int32_t width, std::int32_t height, const EditRegion& region,
                         double mean, double deviation);

struct SignalModel {
  std::span<const std::uint16_t> median;  // the set's median stack
  std::span<const std::uint16_t> spread;  // the set's spread stack
  double medianWeight = 1.0;
  double coefficient = 0.25;  // weight of the spread stack
  double lower = 0.0;         // below: noise instead
  double upper = 0.0;         // below: noise, whatever the model
};

// Pixels below the upper threshold become noise; brighter ones lose the model's signal above
// the noise, and become noise when that takes them below the lower threshold.
void SubtractSignalPixels(std::mt19937 generator, const SignalModel& model,
                          std::span<std::uint16_t> pixels, std::int32_t width, std::int32_t height,
                          const EditRegion& region, double mean, double deviation);
