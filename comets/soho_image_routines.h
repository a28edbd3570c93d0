#pragma once
// The image routines of the SOHO comet search, each over row-major 16-bit frames of width x
// height: ring median and scaling, the mean of a set, background subtraction, the 3 x 3 filter,
// tile thresholds, isolated pixels, clusters and the 32-pixel cell grid of detections.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

struct SohoImageSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::size_t Pixels() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};

inline constexpr std::int32_t kSohoTile = 32;

// The median of the ring 150 pixels inside the border (nearer on small frames) over the values
// 800 to 4199; 0 when none qualifies.
double SohoRingMedian(std::span<const std::uint16_t> frame, SohoImageSize size);
// Every pixel times reference / median, cut; 0 for a negative or undefined product, 65535 above.
void SohoScaleImage(std::span<std::uint16_t> frame, double median, double reference);
// Per pixel the mean of the samples of 10 or more over all frames (count frames back to back).
void SohoMeanImage(std::span<const std::uint16_t> frames, std::size_t count, SohoImageSize size,
                   std::span<std::uint16_t> mean);
// destination = minuend - subtrahend where the minuend is non-zero and not below it, else 0.
void SohoSubtractImage(std::span<const std::uint16_t> subtrahend,
                       std::span<const std::uint16_t> minuend,
                       std::span<std::uint16_t> destination);
// The sum of each pixel's in-image 3 x 3 window less its largest sample, at most 65535.
void SohoFilter3x3(std::span<const std::uint16_t> source, SohoImageSize size,
                   std::span<std::uint16_t> destination);
// Each 32 x 32 tile's (Q3 - Q1) x factor + median, rounded and clamped, over the whole tile.
void SohoBlockThresholds(std::span<const std::uint16_t> image, SohoImageSize size, double factor,
                         std::span<std::uint16_t> thresholds);
// Each pixel the largest threshold of its tile and the tiles around it.
void SohoNeighbourBlockMax(std::span<const std::uint16_t> thresholds, SohoImageSize size,
                           std::span<std::uint16_t> out);
// In place, row by row: a pixel with fewer than 2 non-zero pixels in its 3 x 3 window becomes 0.
void SohoRemoveIsolatedPixels(std::span<std::uint16_t> frame, SohoImageSize size);

struct SohoBox {
  std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};
struct SohoCluster {
  std::int32_t count = 0;
  SohoBox box;
};
// The 8-connected non-zero pixels around (x, y) not yet visited; marks them visited.
SohoCluster SohoFloodFill(std::span<const std::uint16_t> frame, SohoImageSize size,
                          std::span<std::uint8_t> visited, std::int32_t x, std::int32_t y);
// The value-weighted centre of the box's pixels, rounded and kept on the frame.
std::pair<std::int32_t, std::int32_t> SohoCentroid(std::span<const std::uint16_t> frame,
                                                   SohoImageSize size, const SohoBox& box);
// Every cluster of the frame as one pixel at its centroid holding its size (at most 65535).
void SohoConsolidateClusters(std::span<const std::uint16_t> frame, SohoImageSize size,
                             std::span<std::uint8_t> visited, std::span<std::uint16_t> detections);

// The detections of one frame filed by 32 x 32 cell.
struct SohoCellGrid {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> cells;  // row-major

  void Build(std::span<const std::uint16_t> detections, SohoImageSize size);
  const std::vector<std::pair<std::int32_t, std::int32_t>>& Cell(std::int32_t column,
                                                                 std::int32_t row) const {
    return cells[static_cast<std::size_t>(row) * columns + column];
  }
};
