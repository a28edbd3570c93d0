/*
 * Reduces 16-bit frames to one-pixel detections, in free functions that write to buffers the
 * caller owns. The ring median supplies the factor that levels a frame, the mean over the levelled
 * set is subtracted as background, and the filter and tile thresholds cut away what does not rise
 * above its surroundings. Flood fill groups what is left, a centroid places each group and
 * SohoCellGrid files the places. Spans must hold as many pixels as the size or the other spans
 * call for.
 */
#include "comets/soho_image_routines.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kRingInset = 150;
constexpr std::uint16_t kRingLow = 800, kRingHigh = 4199;
constexpr std::uint16_t kMeanFloor = 10;

std::size_t At(SohoImageSize size, std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
         static_cast<std::size_t>(x);
}

// The negated test sends NaN to 0 along with the negatives. Both ends are handled before the cast
// because converting an out-of-range double to an integer is undefined.
std::uint16_t Clamp16(double v) {
  if (!(v >= 0.0)) return 0;
  return v > 65535.0 ? 65535 : static_cast<std::uint16_t>(v);
}

// Takes index size / 2 without averaging, so 4, 6, 8, 10 gives 8. The vector is left reordered.
double UpperMiddle(std::vector<std::uint16_t>& values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

double SohoRingMedian(std::span<const std::uint16_t> frame, SohoImageSize size) {
  // Small frames take their ring a quarter of the way in, inside the frame.
  const std::int32_t inset = std::min({kRingInset, size.width / 4, size.height / 4});
  std::vector<std::uint16_t> samples;
  const auto take = [&](std::int32_t x, std::int32_t y) {
    const std::uint16_t v = frame[At(size, x, y)];
    if (v >= kRingLow && v <= kRingHigh) samples.push_back(v);
  };
  // A side under 4 pixels makes the inset 0, and width - inset would be one past the last column;
  // the second argument prevents that. At 400 x 400 the inset is 100 and this is column 300.
  const std::int32_t right = std::min(size.width - inset, size.width - 1);
  const std::int32_t bottom = std::min(size.height - inset, size.height - 1);
  for (std::int32_t y = inset; y <= size.height - inset - 1; ++y) {
    take(inset, y);
    take(right, y);
  }
  for (std::int32_t x = inset; x <= size.width - inset - 1; ++x) {
    take(x, inset);
    take(x, bottom);
  }
  return UpperMiddle(samples);
}

void SohoScaleImage(std::span<std::uint16_t> frame, double median, double reference) {
  // A median of 0 makes the factor infinite, or NaN when the reference is 0 too; Clamp16 settles
  // both. With 2000 and 3000 the factor is 1.5, and a pixel of 2001 goes to 3001.5, cut to 3001.
  const double factor = reference / median;
  for (std::uint16_t& v : frame) v = Clamp16(std::trunc(v * factor));
}

void SohoMeanImage(std::span<const std::uint16_t> frames, std::size_t count, SohoImageSize size,
                   std::span<std::uint16_t> mean) {
  const std::size_t n = size.Pixels();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t sum = 0;
    std::uint32_t taken = 0;
    for (std::size_t f = 0; f < count; ++f) {
      const std::uint16_t v = frames[f * n + i];
      // Low samples are left out of the divisor as well as the sum: 9, 10 and 21 give 31 / 2, cut
      // to 15.
      if (v < kMeanFloor) continue;
      sum += v;
      ++taken;
    }
    mean[i] = taken ? static_cast<std::uint16_t>(sum / taken) : 0;
  }
}

void SohoSubtractImage(std::span<const std::uint16_t> subtrahend,
                       std::span<const std::uint16_t> minuend,
                       std::span<std::uint16_t> destination) {
  for (std::size_t i = 0; i < destination.size(); ++i) {
    // Both samples are read before the write at the same index, so the destination may be the
    // minuend itself, as ProcessFrame has it.
    const std::uint16_t m = minuend[i], s = subtrahend[i];
    destination[i] = m != 0 && m >= s ? static_cast<std::uint16_t>(m - s) : 0;
  }
}

// Source and destination must be different buffers, because later windows still read pixels whose
// result is already written. The value is a sum, not an average: eight samples of 100 around one
// of 60000 give 60800 - 60000 = 800.
void SohoFilter3x3(std::span<const std::uint16_t> source, SohoImageSize size,
                   std::span<std::uint16_t> destination) {
  for (std::int32_t y = 0; y < size.height; ++y)
    for (std::int32_t x = 0; x < size.width; ++x) {
      std::uint32_t sum = 0;
      std::uint16_t largest = 0;
      for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          const std::int32_t u = x + dx, v = y + dy;
          if (u < 0 || v < 0 || u >= size.width || v >= size.height) continue;
          const std::uint16_t s = source[At(size, u, v)];
          sum += s;
          largest = std::max(largest, s);
        }
      destination[At(size, x, y)] =
          static_cast<std::uint16_t>(std::min<std::uint32_t>(sum - largest, 65535));
    }
}

void SohoBlockThresholds(std::span<const std::uint16_t> image, SohoImageSize size, double factor,
                         std::span<std::uint16_t> thresholds) {
  std::vector<std::uint16_t> tile;
  for (std::int32_t ty = 0; ty < size.height; ty += kSohoTile)
    for (std::int32_t tx = 0; tx < size.width; tx += kSohoTile) {
      // Tiles at the right and bottom edges may be cut short but hold at least one pixel, which
      // keeps the quartile indexes below in range.
      const std::int32_t x1 = std::min(tx + kSohoTile, size.width);
      const std::int32_t y1 = std::min(ty + kSohoTile, size.height);
      tile.clear();
      for (std::int32_t y = ty; y < y1; ++y)
        for (std::int32_t x = tx; x < x1; ++x) tile.push_back(image[At(size, x, y)]);
      std::sort(tile.begin(), tile.end());
      const std::size_t n = tile.size();
      const double q1 = tile[n / 4], m = tile[n / 2], q3 = tile[n * 3 / 4];
      // Adding 0.5 before the cut rounds to nearest: quartiles 10 and 15 with median 12 and factor
      // 2.5 give 12.5 + 12 + 0.5 = 25.
      const std::uint16_t t = Clamp16(std::trunc((q3 - q1) * factor + m + 0.5));
      for (std::int32_t y = ty; y < y1; ++y)
        for (std::int32_t x = tx; x < x1; ++x) thresholds[At(size, x, y)] = t;
    }
}

void SohoNeighbourBlockMax(std::span<const std::uint16_t> thresholds, SohoImageSize size,
                           std::span<std::uint16_t> out) {
  const std::int32_t columns = (size.width + kSohoTile - 1) / kSohoTile;
  const std::int32_t rows = (size.height + kSohoTile - 1) / kSohoTile;
  // One pixel can stand for its tile because SohoBlockThresholds writes a single value across it.
  // The result needs a separate buffer: in place, finished tiles would pass on their raised value.
  const auto tileValue = [&](std::int32_t c, std::int32_t r) {
    return thresholds[At(size, c * kSohoTile, r * kSohoTile)];
  };
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c) {
      std::uint16_t largest = 0;
      for (std::int32_t dr = -1; dr <= 1; ++dr)
        for (std::int32_t dc = -1; dc <= 1; ++dc)
          if (c + dc >= 0 && r + dr >= 0 && c + dc < columns && r + dr < rows)
            largest = std::max(largest, tileValue(c + dc, r + dr));
      for (std::int32_t y = r * kSohoTile; y < std::min((r + 1) * kSohoTile, size.height); ++y)
        for (std::int32_t x = c * kSohoTile; x < std::min((c + 1) * kSohoTile, size.width); ++x)
          out[At(size, x, y)] = largest;
    }
}

void SohoRemoveIsolatedPixels(std::span<std::uint16_t> frame, SohoImageSize size) {
  for (std::int32_t y = 0; y < size.height; ++y)
    for (std::int32_t x = 0; x < size.width; ++x) {
      if (frame[At(size, x, y)] == 0) continue;
      int lit = 0;
      for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          const std::int32_t u = x + dx, v = y + dy;
          if (u >= 0 && v >= 0 && u < size.width && v < size.height && frame[At(size, u, v)] != 0)
            ++lit;
        }
      // The pixel counts itself, so 1 means it stands alone. Clearing during the scan cannot
      // change later results, because a cleared pixel had no lit neighbour to count it.
      if (lit < 2) frame[At(size, x, y)] = 0;
    }
}

// Keeps its own list of pending pixels instead of calling itself, so a large cluster does not
// deepen the call stack. The start is counted without a test; the caller picks one that is
// non-zero and unvisited.
SohoCluster SohoFloodFill(std::span<const std::uint16_t> frame, SohoImageSize size,
                          std::span<std::uint8_t> visited, std::int32_t x, std::int32_t y) {
  SohoCluster cluster{0, {x, y, x, y}};
  std::vector<std::pair<std::int32_t, std::int32_t>> pending{{x, y}};
  visited[At(size, x, y)] = 1;
  while (!pending.empty()) {
    const auto [px, py] = pending.back();
    pending.pop_back();
    ++cluster.count;
    SohoBox& b = cluster.box;
    b.minX = std::min(b.minX, px), b.maxX = std::max(b.maxX, px);
    b.minY = std::min(b.minY, py), b.maxY = std::max(b.maxY, py);
    for (std::int32_t dy = -1; dy <= 1; ++dy)
      for (std::int32_t dx = -1; dx <= 1; ++dx) {
        const std::int32_t u = px + dx, v = py + dy;
        if (u < 0 || v < 0 || u >= size.width || v >= size.height) continue;
        const std::size_t i = At(size, u, v);
        if (visited[i] || frame[i] == 0) continue;
        // Marked when queued, not when taken out; otherwise several neighbours could queue the
        // same pixel and it would be counted more than once.
        visited[i] = 1;
        pending.emplace_back(u, v);
      }
  }
  return cluster;
}

std::pair<std::int32_t, std::int32_t> SohoCentroid(std::span<const std::uint16_t> frame,
                                                   SohoImageSize size, const SohoBox& box) {
  double sx = 0.0, sy = 0.0, sv = 0.0;
  for (std::int32_t y = std::max(box.minY, 0); y <= std::min(box.maxY, size.height - 1); ++y)
    for (std::int32_t x = std::max(box.minX, 0); x <= std::min(box.maxX, size.width - 1); ++x) {
      const double v = frame[At(size, x, y)];
      sx += x * v, sy += y * v, sv += v;
    }
  if (sv <= 0.0) return {box.minX, box.minY};
  // Columns 10 and 13 with weights 100 and 300 give 4900 / 400 = 12.25, and 12.75 is cut to 12.
  const auto cx = static_cast<std::int32_t>(std::trunc(sx / sv + 0.5));
  const auto cy = static_cast<std::int32_t>(std::trunc(sy / sv + 0.5));
  return {std::clamp(cx, 0, size.width - 1), std::clamp(cy, 0, size.height - 1)};
}

void SohoConsolidateClusters(std::span<const std::uint16_t> frame, SohoImageSize size,
                             std::span<std::uint8_t> visited, std::span<std::uint16_t> detections) {
  std::fill(visited.begin(), visited.end(), 0);
  std::fill(detections.begin(), detections.end(), 0);
  for (std::int32_t y = 0; y < size.height; ++y)
    for (std::int32_t x = 0; x < size.width; ++x) {
      const std::size_t i = At(size, x, y);
      if (frame[i] == 0 || visited[i]) continue;
      const SohoCluster cluster = SohoFloodFill(frame, size, visited, x, y);
      const auto [cx, cy] = SohoCentroid(frame, size, cluster.box);
      detections[At(size, cx, cy)] =
          static_cast<std::uint16_t>(std::min<std::int32_t>(cluster.count, 65535));
    }
}

void SohoCellGrid::Build(std::span<const std::uint16_t> detections, SohoImageSize size) {
  // One more than the whole tiles, which covers a partial one and leaves a spare when the side
  // divides evenly: 64 and 65 both give 3.
  columns = size.width / kSohoTile + 1;
  rows = size.height / kSohoTile + 1;
  // Drops what an earlier Build left, so a grid can be filled again. The scan below then lists a
  // cell's detections by y, then x.
  cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), {});
  for (std::int32_t y = 0; y < size.height; ++y)
    for (std::int32_t x = 0; x < size.width; ++x)
      if (detections[At(size, x, y)] != 0)
        cells[static_cast<std::size_t>(y / kSohoTile) * columns + x / kSohoTile].emplace_back(x, y);
}
