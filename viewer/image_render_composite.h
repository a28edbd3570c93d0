#pragma once
// The colour composite of the channel selector's L, R, G and B images in the view.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "viewer/image_render_stretch.h"

// One channel image of the selector with its level centre and spread.
struct ChannelImageView {
  std::span<const std::uint16_t> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double centre = 0.0;
  double spread = 0.0;
};

// What the composite reads of the channel selector window.
struct ChannelSelectorView {
  std::int32_t activeChannel = 0;            // 0 no composite, 1 LRGB, 2..5 L, R, G or B alone
  std::array<ChannelImageView, 4> channels;  // L, R, G, B
  std::array<double, 4> channelWeights = {1.0, 1.0, 1.0, 1.0};
  bool autoWhiteBalance = false;
};

// What the composite reads of the colour calibration window (R, G, B order).
struct ColourCalibrationView {
  bool highlightOn = false;
  double highlightLevel = 0.0;
  std::array<double, 3> highlightStrength = {};
  bool scaling = false;
  std::array<double, 3> scaleFactors = {1.0, 1.0, 1.0};
  bool offsetting = false;
  std::array<double, 3> offsets = {};
};

// A channel's display levels: centre -/+ 4 spreads; equal ones become high - 1 .. high, or 0 .. 1.
struct ChannelLevels {
  double low = 0.0;
  double high = 0.0;
};
ChannelLevels ChannelLevelsOf(double centre, double spread);

// Built once per render, read by every worker.
struct ChannelCompositeState {
  std::int32_t mode = 0;  // 0: no composite
  std::array<ChannelImageView, 4> channels;
  std::array<double, 4> weights = {1.0, 1.0, 1.0, 1.0};
  std::array<double, 4> low = {};
  std::array<double, 4> high = {};
  double brightestCentre = 0.0;
  double brightestLow = 0.0;
  double brightestHigh = 0.0;
  double brightestColourLow = 0.0;  // low level of the brightest of R, G and B
  std::optional<ColourCalibrationView> calibration;
  std::optional<DisplayStretch> stretch;
};

ChannelCompositeState PrepareChannelComposite(
    const std::optional<ChannelSelectorView>& selector,
    const std::optional<ColourCalibrationView>& calibration,
    const std::optional<DisplayStretch>& stretch);

// The composite colour of frame pixel (ix, iy) of a w x h frame; nothing in mode 0.
std::optional<std::uint32_t> ComposeChannelPixel(const ChannelCompositeState& state,
                                                 std::int32_t ix, std::int32_t iy, std::int32_t w,
                                                 std::int32_t h, std::int32_t contrast,
                                                 std::int32_t intensity);
