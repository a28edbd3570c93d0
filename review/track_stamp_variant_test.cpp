#include "review/track_stamp_variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(TrackStampVariantTest, TrackMotionLength) {
  const std::vector<FrameSlot> slots = {{nullptr, 0.0}, {nullptr, 50.0}, {nullptr, 100.0}};
  const struct {
    double rx0, ry0, rx1, ry1;
    double pixels;
  } cases[] = {
      {1e9, 1e9, 1e9, 1e9, 0.0},
      {10.0, 1e9, 10.0, 1e9, 10.0},
      {20.0, 25.0, 20.0, 25.0, std::sqrt(41.0)},  // 5 and 4 pixels
      {5.0, 1e9, 15.0, 1e9, 10.0},                // the rates' mean
  };
  for (const auto& c : cases) {
    TrackRecord t;
    t.RateX = c.rx0;
    t.RateY = c.ry0;
    t.RateXEnd = c.rx1;
    t.RateYEnd = c.ry1;
    EXPECT_NEAR(TrackMotionLength(t, slots), c.pixels, 1e-6) << c.rx0 << " " << c.ry0;
  }
}

TEST(TrackStampVariantTest, LinearityResidual) {
  const struct {
    const char* name;
    std::array<TimedPoint, 3> thirds;
    double residual;
  } cases[] = {
      {"on a line", {{{0, 0, 0}, {10, 5, 10}, {15, 7.5, 15}}}, 0.0},
      {"last third off, predicted forwards", {{{0, 0, 0}, {10, 0, 10}, {15, 3, 15}}}, 3.0},
      {"first third off, predicted backwards", {{{0, 4, 0}, {10, 0, 5}, {20, 0, 10}}}, 4.0},
      {"going back in time: no velocity", {{{0, 0, 10}, {5, 0, 5}, {9, 0, 6}}}, 4.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(LinearityResidual(c.thirds), c.residual, 1e-9) << c.name;
}

}  // namespace
