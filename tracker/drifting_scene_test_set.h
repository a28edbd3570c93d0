#pragma once
// For the tests of stacks that follow the sky: a bright mover and a star on frames 10 s apart
// (2 s exposures) whose pointing moves by a given offset on each frame, with the plate solution
// of each frame that says so. The sky's noise stays with the sky.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imagemodel/img_frame_test_set.h"
#include "imagemodel/track_record.h"
#include "imagemodel/wcs_solution.h"
#include "tests/simple_plate.h"

struct DriftingScene {
  static constexpr int kFrames = 9, kWidth = 96, kHeight = 80;
  // Pixels the pointing moves the sky on each frame.
  using Drift = std::array<std::array<double, 2>, kFrames>;

  static double Spot(double peak, double dx, double dy) {
    return peak * std::exp(-(dx * dx + dy * dy) / (2 * 1.3 * 1.3));
  }
  // The mover on the sky's own grid at frame time k, in pixel indexes: (30, 35) + (1, 0.5) k.
  static double MoverX(double k) { return 30 + k; }
  static double MoverY(double k) { return 35 + 0.5 * k; }

  Drift drift{};
  FrameOnTestSet set{kFrames, kWidth, kHeight, [this](int k, int x, int y) {
                       const double px = x - drift[k][0], py = y - drift[k][1];
                       const long noise = (7 * k + 3 * std::lround(px) + 5 * std::lround(py)) % 9;
                       return static_cast<std::uint16_t>(
                           300 + (noise + 9) % 9 + Spot(2500, px - MoverX(k), py - MoverY(k)) +
                           Spot(4000, px - 44, py - 46));
                     }};
  std::vector<WCSSolution> solutions;

  explicit DriftingScene(const Drift& d) : drift(d) {
    set.frame.SetSize(kWidth, kHeight);
    for (FrameSlot& slot : set.frame.frameSlots()) slot.exposure = 2.0;
    for (const auto& [dx, dy] : drift)
      solutions.push_back(varnu::test::SimplePlate(48.5 + dx, 40.5 + dy, 150.0, 20.0));
  }

  // The mover's track from its place on the first frame, with its true motion.
  TrackRecord Track() const {
    TrackRecord t;
    t.X = static_cast<std::int32_t>(std::lround(MoverX(0) + drift[0][0]));
    t.Y = static_cast<std::int32_t>(std::lround(MoverY(0) + drift[0][1]));
    t.RateX = t.RateXEnd = 10.0;  // seconds per pixel
    t.RateY = t.RateYEnd = 20.0;
    return t;
  }
};
