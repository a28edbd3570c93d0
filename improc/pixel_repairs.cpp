#include "improc/pixel_repairs.h"

void FindHotPixels(std::span<const std::uint16_t>, int, int, std::span<std::uint16_t>) {}

std::uint16_t MedianOfNeighbours(std::span<const std::uint16_t>, int, int, int, int) {
  return 0;
}

void ReplaceHotPixels(std::span<std::uint16_t>, int, int, std::span<const std::uint16_t>) {}

double NormalisationReference(std::vector<double>) {
  return 0.0;
}

void ScalePixels(std::span<std::uint16_t>, double) {}

void InvertPixelValues(std::span<std::uint16_t>) {}
