#pragma once
// For the star-field benchmarks: nights over a crowded star field whose stars are seen through
// each frame's own seeing and pointing, with a few faint movers, and the share of op 5's output
// pixels that pass op 1's region test for the motion an engine holds.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "compute/region_row.h"
#include "imagemodel/img_frame.h"
#include "tracker/min_threshold.h"

namespace star_night {

struct NightShape {
  int frames, size;
  double PixelFrames() const { return static_cast<double>(frames) * size * size; }
};

inline std::uint32_t NextState(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

inline double Uniform(std::uint32_t& state) {
  return (NextState(state) >> 8) / 16777216.0;
}

struct Star {
  double x, y, peak;
};

// 4000 stars a megapixel whose counts rise by 10^0.3 per magnitude down to 18.
inline std::vector<Star> FieldStars(int size) {
  std::uint32_t state = 88172645u;
  std::vector<Star> stars(static_cast<std::size_t>(4000.0 * size / 1024.0 * size / 1024.0));
  for (Star& s : stars) {
    s.x = Uniform(state) * size, s.y = Uniform(state) * size;
    const double magnitude = 18.0 + std::log10(std::max(Uniform(state), 1e-3)) / 0.3;
    s.peak = 20000.0 * std::pow(10.0, -0.4 * (magnitude - 10.0));
  }
  return stars;
}

// A mover of the given peak at (x, y) in the middle frame, moving (vx, vy) px a frame.
struct Mover {
  double x, y, vx, vy, peak;
};

// Rates of 0.6 to 3.6 px a frame at a few angles, all within the drifts the benches try.
inline std::vector<Mover> FieldMovers(int size) {
  static constexpr Mover kMovers[] = {
      {0.20, 0.30, 0.6, 0.2, 180.0},  {0.70, 0.25, -1.1, 0.8, 140.0},
      {0.35, 0.75, 1.9, -1.4, 160.0}, {0.80, 0.65, -2.6, -2.1, 200.0},
      {0.50, 0.50, 3.4, 0.9, 150.0},  {0.15, 0.85, -0.4, 3.1, 170.0}};
  std::vector<Mover> movers;
  for (const Mover& m : kMovers) movers.push_back({m.x * size, m.y * size, m.vx, m.vy, m.peak});
  return movers;
}

inline void AddGaussian(std::vector<double>& sky, int size, double cx, double cy, double peak,
                        double sigma) {
  const int reach = static_cast<int>(std::ceil(4.5 * sigma));
  const double scale = 1.0 / (2 * sigma * sigma);
  for (int y = std::max(0, int(cy) - reach); y <= std::min(size - 1, int(cy) + reach); ++y)
    for (int x = std::max(0, int(cx) - reach); x <= std::min(size - 1, int(cx) + reach); ++x)
      sky[static_cast<std::size_t>(y) * size + x] +=
          peak * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) * scale);
}

// Frame k: a sky gradient from 900 to 1500 and noise of about 12, the stars at a seeing of
// 1.1 to 1.7 px moved by the frame's pointing offset of about 0.35 px rms, and the movers.
inline void FillStarNight(ComputeDevice& device, const NightShape& shape) {
  const std::vector<Star> stars = FieldStars(shape.size);
  const std::vector<Mover> movers = FieldMovers(shape.size);
  std::uint32_t state = 2463534242u, pointing = 521288629u;
  const double gradient = 300.0 / shape.size;
  std::vector<double> sky(static_cast<std::size_t>(shape.size) * shape.size);
  for (int k = 0; k < shape.frames; ++k) {
    for (int y = 0; y < shape.size; ++y)
      for (int x = 0; x < shape.size; ++x)
        sky[static_cast<std::size_t>(y) * shape.size + x] = 900.0 + gradient * (x + y);
    const double seeing = 1.1 + 0.6 * Uniform(pointing);
    const double jx = 0.6 * (Uniform(pointing) - 0.5) * 2, jy = 0.6 * (Uniform(pointing) - 0.5) * 2;
    for (const Star& s : stars) AddGaussian(sky, shape.size, s.x + jx, s.y + jy, s.peak, seeing);
    const double t = k - shape.frames / 2;
    for (const Mover& m : movers)
      AddGaussian(sky, shape.size, m.x + m.vx * t + jx, m.y + m.vy * t + jy, m.peak, seeing);
    std::span<std::uint16_t> frame = device.Frame(k);
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const std::uint32_t r = NextState(state);
      const int sum = int(r & 255) + int(r >> 8 & 255) + int(r >> 16 & 255) + int(r >> 24);
      const double v = sky[i] + (sum - 510) * 12.0 / 148.0;
      frame[i] = static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 65535L));
    }
  }
}

// A drift of (vx, vy) px per frame about the middle frame.
inline void FillDrift(double vx, double vy, MotionArrays& arrays) {
  for (int k = 0; k < static_cast<int>(arrays.x0.size()); ++k) {
    const int middle = static_cast<int>(arrays.x0.size()) / 2;
    const double dx = vx * (k - middle), dy = vy * (k - middle);
    const double fx = std::floor(dx), fy = std::floor(dy);
    arrays.x0[k] = static_cast<std::int32_t>(fx), arrays.x1[k] = arrays.x0[k] + 1;
    arrays.y0[k] = static_cast<std::int32_t>(fy), arrays.y1[k] = arrays.y0[k] + 1;
    arrays.wx1[k] = static_cast<float>(dx - fx), arrays.wx0[k] = 1.0f - arrays.wx1[k];
    arrays.wy1[k] = static_cast<float>(dy - fy), arrays.wy0[k] = 1.0f - arrays.wy1[k];
  }
}

// Motion m of a grid of 16 x 16 motions 0.5 px per frame apart about (0, 0).
inline void FillGridMotion(int m, MotionArrays& arrays) {
  FillDrift(0.5 * (m % 16) - 3.75, 0.5 * (m / 16) - 3.75, arrays);
}

// The share of op 5's output pixels (those out of its 11-pixel border) that pass op 1's region
// test on the count map of the motion the engine holds, at the engine's count threshold.
inline double RegionShare(ComputeEngine& engine) {
  engine.RunStackCountSpread();
  const ComputeDevice& device = *engine.Device();
  const std::int32_t w = device.Width(), h = device.Height();
  const std::span<const std::uint16_t> counts = engine.GetBuffer(6, false)->Pixels();
  std::vector<std::uint16_t> colMax(static_cast<std::size_t>(w));
  std::vector<std::uint8_t> pass(static_cast<std::size_t>(w));
  const std::int32_t first = 11, last = w - 12;
  double passed = 0.0, pixels = 0.0;
  for (std::int32_t y = 11; y < h - 11 && first <= last; ++y) {
    stack::RegionRow(counts, w, y, first, last, 1, device.FrameCount() / 2, colMax, pass);
    passed += static_cast<double>(std::count(pass.begin() + first, pass.begin() + last + 1, 1));
    pixels += last - first + 1;
  }
  return pixels > 0 ? passed / pixels : 0.0;
}

// The minimum threshold an automatic run at its default sensitivity picks on the device's
// frames.
inline std::uint16_t RunMinThreshold(ComputeDevice& device) {
  ImgFrame first;
  first.AttachDevice(&device);
  first.SetSize(device.Width(), device.Height());
  first.ComputeMedianStack();
  return MinThresholdFromSensitivity(50, &first);
}

// The region share over a few motions of the grid at the engine's count threshold.
inline double GridRegionShare(ComputeEngine& engine) {
  double share = 0.0;
  static constexpr int kSampled[] = {0, 17, 119, 136, 255};
  for (int m : kSampled) {
    engine.SetMotionFiller([m](const MotionRequest&, MotionArrays& a) { FillGridMotion(m, a); });
    engine.PrepareMotion();
    share += RegionShare(engine) / std::size(kSampled);
  }
  return share;
}

}  // namespace star_night
