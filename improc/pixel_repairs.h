#pragma once
// The in-place repairs of the calibration run on 16-bit frames: normalisation factors, hot
// pixels and inversion.

#include <cstdint>
#include <span>
#include <vector>

// The mask of hot pixels of an image (mask non-zero: hot); mask has width x height values.
void FindHotPixels(std::span<const std::uint16_t> image, int width, int height,
                   std::span<std::uint16_t> mask);

// The median of the up to 8 neighbours of (x, y) (0 with none).
std::uint16_t MedianOfNeighbours(std::span<const std::uint16_t> image, int width, int height, int x,
                                 int y);

// Replaces, in row order and in place, every pixel whose mask is non-zero.
void ReplaceHotPixels(std::span<std::uint16_t> image, int width, int height,
                      std::span<const std::uint16_t> mask);

// The reference level of sampled backgrounds: element count / 2 of the sorted list.
double NormalisationReference(std::vector<double> backgrounds);
// reference / background, or 1 for a background of 0 or less.
double NormalisationFactor(double reference, double background);
// Every pixel times factor, clamped to 0..65535 and truncated.
void ScalePixels(std::span<std::uint16_t> image, double factor);
void InvertPixelValues(std::span<std::uint16_t> image);
