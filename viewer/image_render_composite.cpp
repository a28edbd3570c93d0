#include "viewer/image_render_composite.h"

#include <algorithm>
#include <cmath>

namespace {

enum Channel { kL = 0, kR = 1, kG = 2, kB = 3 };

// The brightest channel by centre; ties fall to the later channel.
int BrightestChannel(const std::array<double, 4>& c) {
  if (c[kL] > c[kR] && c[kL] > c[kG] && c[kL] > c[kB]) return kL;
  if (c[kR] > c[kL] && c[kR] > c[kG] && c[kR] > c[kB]) return kR;
  if (c[kG] > c[kL] && c[kG] > c[kR] && c[kG] > c[kB]) return kG;
  return kB;
}

int BrightestColourChannel(const std::array<double, 4>& c) {
  if (c[kR] > c[kG] && c[kR] > c[kB]) return kR;
  if (c[kG] > c[kR] && c[kG] > c[kB]) return kG;
  return kB;
}

double ChannelValue(const ChannelImageView& image, std::int32_t ix, std::int32_t iy, std::int32_t w,
                    std::int32_t h) {
  const auto size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (image.width != w || image.height != h || image.pixels.size() < size) return 0.0;
  return image.pixels[static_cast<std::size_t>(iy) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(ix)];
}

// Which of L, R, G, B a composite mode takes.
std::array<bool, 4> ChannelsTaken(std::int32_t mode) {
  if (mode == 1) return {true, true, true, true};
  std::array<bool, 4> taken = {};
  if (mode >= 2 && mode <= 5) taken[mode - 2] = true;
  return taken;
}

using Rgb = std::array<double, 3>;

// The smallest channel is raised toward the mean of the other two above the threshold.
void CorrectHighlights(Rgb& c, const ColourCalibrationView& cal, double high) {
  const double threshold = (10.0 * cal.highlightLevel) * (10.0 * cal.highlightLevel) * high;
  if (c[0] <= threshold && c[1] <= threshold && c[2] <= threshold) return;
  const Rgb before = c;
  for (int i = 0; i < 3; ++i) {
    const double a = before[(i + 1) % 3];
    const double b = before[(i + 2) % 3];
    if (before[i] < a && before[i] < b) {
      const double k = cal.highlightStrength[i];
      c[i] = 0.5 * (a + b) * k + before[i] * (1.0 - k);
    }
  }
}

void ApplyLevels(Rgb& c, const ChannelCompositeState& s, std::int32_t contrast,
                 std::int32_t intensity) {
  const double range = s.brightestHigh - s.brightestLow;
  const double adjust = contrast >= 0 ? contrast / (0.5 * range) : 10.0 * contrast;
  const double span = std::max(20.0, 2.0 * range - adjust);
  const double base = s.brightestLow - intensity;
  for (double& v : c) v = std::max(0.0, (v - base) / span * 255.0);
}

void ApplyStretch(Rgb& c, const Rgb& unlevelled, const ChannelCompositeState& s) {
  const DisplayStretch& st = *s.stretch;
  const double black = s.brightestColourLow * st.blackFactor;
  const double p =
      ((unlevelled[0] + unlevelled[1] + unlevelled[2]) / 3.0 - black) / (st.white - black);
  double factor = 1.0;
  if (st.beta != 0.0 && p != 0.0) factor = std::asinh(st.beta * p) / st.asinhNorm / p;
  for (int i = 0; i < 3; ++i) c[i] = (unlevelled[i] - black) / (st.white - black) * factor * 255.0;
}

void ApplyCalibration(Rgb& c, const ColourCalibrationView& cal) {
  const double m = (c[0] + c[1] + c[2]) / 3.0 / 255.0;
  for (int i = 0; i < 3; ++i) {
    if (cal.scaling) c[i] *= m * cal.scaleFactors[i];
    if (cal.offsetting) c[i] += m * 255.0 * cal.offsets[i];
  }
}

}  // namespace

ChannelLevels ChannelLevelsOf(double centre, double spread) {
  ChannelLevels levels{centre - 4.0 * spread, centre + 4.0 * spread};
  if (levels.low == levels.high) {
    if (levels.low == 0.0) {
      levels.high = 1.0;
    } else {
      levels.low = levels.high - 1.0;
    }
  }
  return levels;
}

ChannelCompositeState PrepareChannelComposite(
    const std::optional<ChannelSelectorView>& selector,
    const std::optional<ColourCalibrationView>& calibration,
    const std::optional<DisplayStretch>& stretch) {
  ChannelCompositeState s;
  if (!selector) return s;
  s.mode = selector->activeChannel;
  s.channels = selector->channels;
  s.calibration = calibration;
  s.stretch = stretch;
  std::array<double, 4> centres = {};
  for (int c = 0; c < 4; ++c) {
    const ChannelImageView& image = selector->channels[c];
    centres[c] = image.centre;
    const ChannelLevels levels = ChannelLevelsOf(image.centre, image.spread);
    s.low[c] = levels.low;
    s.high[c] = levels.high;
  }
  const int brightest = BrightestChannel(centres);
  s.brightestCentre = centres[brightest];
  s.brightestLow = s.low[brightest];
  s.brightestHigh = s.high[brightest];
  s.brightestColourLow = s.low[BrightestColourChannel(centres)];
  if (s.mode == 1) s.weights = selector->channelWeights;
  if (selector->autoWhiteBalance) {
    for (int c = kR; c <= kB; ++c) {
      if (centres[c] > 0.0) s.weights[c] *= s.brightestCentre / std::max(1.0, centres[c]);
    }
  }
  return s;
}

std::optional<std::uint32_t> ComposeChannelPixel(const ChannelCompositeState& s, std::int32_t ix,
                                                 std::int32_t iy, std::int32_t w, std::int32_t h,
                                                 std::int32_t contrast, std::int32_t intensity) {
  if (s.mode == 0) return std::nullopt;
  const std::array<bool, 4> taken = ChannelsTaken(s.mode);
  std::array<double, 4> v = {};
  for (int c = 0; c < 4; ++c) v[c] = taken[c] ? ChannelValue(s.channels[c], ix, iy, w, h) : 0.0;
  const double l = v[kL] * s.weights[kL];
  Rgb c = {(v[kR] + l) * s.weights[kR], (v[kG] + l) * s.weights[kG], (v[kB] + l) * s.weights[kB]};
  if (s.calibration && s.calibration->highlightOn)
    CorrectHighlights(c, *s.calibration, s.brightestHigh);
  const Rgb unlevelled = c;
  ApplyLevels(c, s, contrast, intensity);
  if (s.stretch) ApplyStretch(c, unlevelled, s);
  if (s.calibration) ApplyCalibration(c, *s.calibration);
  if (c[0] > 255.0 || c[1] > 255.0 || c[2] > 255.0) {
    c = {255.0, 255.0, 255.0};
  } else if (c[0] < 0.0 || c[1] < 0.0 || c[2] < 0.0) {
    c = {0.0, 0.0, 0.0};
  }
  return (static_cast<std::uint32_t>(c[0]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) |
         static_cast<std::uint32_t>(c[2]);
}
