#pragma once
// For the default-search benchmarks: movers at rates and position angles inside the searched
// 2-25 "/min, drawn on a night of 1 "/px, and which of them a search found: a mover is found
// when a detection's motion keeps within 2 px of its drawn place on every frame.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "imagemodel/detection_record.h"
#include "imagemodel/frame_slot.h"

namespace search_movers {

// Where the mover is at the night's middle time, as shares of the frame's side, its speed
// ("/min) and position angle (degrees, north +y, east -x).
struct Mover {
  double x, y, speed, angle;
};

constexpr Mover kMovers[] = {{0.30, 0.30, 2.5, 60.0},  {0.70, 0.35, 4.0, 150.0},
                             {0.45, 0.72, 6.5, 250.0}, {0.62, 0.62, 10.0, 320.0},
                             {0.50, 0.45, 15.0, 20.0}, {0.28, 0.55, 21.0, 200.0}};
constexpr double kPeak = 110.0;  // above the sky of 1000 and its noise of about 10
constexpr double kSigma = 1.2;   // px
constexpr double kMatch = 2.0;   // px

inline double MidExposure(const FrameSlot& slot) {
  return slot.obsTime + slot.exposure / 2.0;
}

struct Path {
  std::vector<double> x, y;  // one a frame
};

inline Path MoverPath(const Mover& m, int size, std::span<const FrameSlot> slots) {
  const double middle = (MidExposure(slots.front()) + MidExposure(slots.back())) / 2.0;
  const double a = m.angle * std::numbers::pi / 180.0, perSecond = m.speed / 60.0;
  Path path;
  for (const FrameSlot& slot : slots) {
    const double t = MidExposure(slot) - middle;
    path.x.push_back(m.x * size - std::sin(a) * perSecond * t);
    path.y.push_back(m.y * size + std::cos(a) * perSecond * t);
  }
  return path;
}

// The paths of the movers that stay at least margin px inside a frame of the size all night.
inline std::vector<Path> NightPaths(int size, std::span<const FrameSlot> slots, double margin) {
  std::vector<Path> paths;
  const auto inside = [&](double v) { return v >= margin && v <= size - 1 - margin; };
  for (const Mover& m : kMovers) {
    Path p = MoverPath(m, size, slots);
    if (std::all_of(p.x.begin(), p.x.end(), inside) && std::all_of(p.y.begin(), p.y.end(), inside))
      paths.push_back(std::move(p));
  }
  return paths;
}

inline void DrawMover(std::span<std::uint16_t> frame, int size, double cx, double cy) {
  const int reach = static_cast<int>(std::ceil(4 * kSigma));
  for (int y = int(cy) - reach; y <= int(cy) + reach; ++y)
    for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
      const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      std::uint16_t& v = frame[static_cast<std::size_t>(y) * size + x];
      v = static_cast<std::uint16_t>(v +
                                     std::lround(kPeak * std::exp(-r2 / (2 * kSigma * kSigma))));
    }
}

// The place a detection's motion gives on a frame, px; a rate at the no-motion mark keeps still.
inline double Along(std::int32_t start, double rate, double seconds) {
  return std::fabs(rate) >= kNoMotionThreshold ? start : start + seconds / rate;
}

inline bool Follows(const DetectionRecord& d, const Path& path, std::span<const FrameSlot> slots) {
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const double t = MidExposure(slots[k]) - MidExposure(slots.front());
    if (std::hypot(Along(d.X, d.RateX, t) - path.x[k], Along(d.Y, d.RateY, t) - path.y[k]) > kMatch)
      return false;
  }
  return true;
}

// How many of the paths some detection follows.
inline int Found(std::span<const Path> paths, std::span<const DetectionRecord> detections,
                 std::span<const FrameSlot> slots) {
  return static_cast<int>(std::count_if(paths.begin(), paths.end(), [&](const Path& p) {
    return std::any_of(detections.begin(), detections.end(),
                       [&](const DetectionRecord& d) { return Follows(d, p, slots); });
  }));
}

}  // namespace search_movers
