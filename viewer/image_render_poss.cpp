#include <algorithm>
#include <cmath>
#include <numbers>

#include "viewer/image_render.h"

namespace {

struct PossMapping {
  double scale = 1.0;  // view zoom
  double baseX = 0.0;
  double baseY = 0.0;
  double cosR = 1.0;
  double sinR = 0.0;
  double cosT = 1.0;
  double sinT = 0.0;
  LevelWindow levels;
  double weight = 0.0;
};

PossMapping MakePossMapping(const RenderInputs& in, std::int32_t viewWidth,
                            std::int32_t viewHeight) {
  const PossOverlay& p = in.poss;
  PossMapping m;
  m.scale = in.settings.zoom / 32.0;
  m.levels = ComputeLevelWindow(p.backgroundMean, p.backgroundDeviation, in.settings.contrast,
                                in.settings.intensity, false);
  m.weight = p.transparency / 100.0;
  m.baseY = p.possRefY - p.displayRefY + in.centreY - p.height / 2 +
            static_cast<std::int32_t>(p.height - viewHeight / m.scale) / 2;
  m.baseX = p.possRefX - p.displayRefX + in.centreX - p.width / 2 +
            static_cast<std::int32_t>(p.width - viewWidth / m.scale) / 2;
  const double rho = p.rotationDegrees * std::numbers::pi / 180.0;
  m.cosR = std::cos(rho);
  m.sinR = std::sin(rho);
  m.cosT = std::cos(in.transform.theta);
  m.sinT = std::sin(in.transform.theta);
  return m;
}

// Survey-image position (A, Z) of view pixel (j, i).
void PossPosition(const RenderInputs& in, const PossMapping& m, std::int32_t j, std::int32_t i,
                  double& A, double& Z) {
  const PossOverlay& p = in.poss;
  const std::int32_t pw2 = p.width / 2;
  const std::int32_t ph2 = p.height / 2;
  const double U = i / m.scale + m.baseY;
  double V = j / m.scale + m.baseX;
  if (p.flipped != in.transform.flipHorizontal) V = p.width - V;
  const double X = V + p.shiftX - pw2;
  const double Y = ph2 - ((in.transform.flipVertical ? p.height - U : U) + p.shiftY);
  Z = ph2 - (X * m.sinR + Y * m.cosR);
  A = X * m.cosR - Y * m.sinR + pw2;
  if (!in.transform.rotate) return;
  const double b = ph2 - Z;
  const double a = A - pw2;
  if (p.flipped) {
    // sin(-theta) = -sin(theta), cos(-theta) = cos(theta)
    Z = ph2 - (a * -m.sinT + b * m.cosT);
    A = a * m.cosT - b * -m.sinT + pw2;
  } else {
    Z = ph2 - (b * m.cosT + a * m.sinT);
    A = a * m.cosT - b * m.sinT + pw2;
  }
}

std::uint32_t BlendPixel(std::uint32_t old, double g, std::int32_t mode, double weight) {
  if (mode == kPossDifference) {
    return ((old & 0xFFu) << 16) | (static_cast<std::uint32_t>(g) << 8);
  }
  std::uint32_t result = 0;
  for (int shift : {0, 8, 16}) {
    const double c = ((old >> shift) & 0xFFu) * weight + g * (1.0 - weight);
    result |= (static_cast<std::uint32_t>(c) & 0xFFu) << shift;
  }
  return result;
}

}  // namespace

void BlendPossRows(const RenderInputs& in, std::int32_t viewWidth, std::int32_t viewHeight,
                   std::int32_t jobIndex, std::int32_t jobCount, std::span<std::uint32_t> buffer) {
  const PossOverlay& p = in.poss;
  const std::int32_t mode = p.overlayMode;
  const bool blends = mode == kPossDifference || (mode >= 102 && mode <= 120);
  if (!p.Active() || !blends || jobCount < 1 || in.settings.zoom <= 0 ||
      buffer.size() < static_cast<std::size_t>(viewWidth) * static_cast<std::size_t>(viewHeight)) {
    return;
  }
  const PossMapping m = MakePossMapping(in, viewWidth, viewHeight);
  for (std::int32_t i = jobIndex; i < viewHeight; i += jobCount) {
    std::uint32_t* out = buffer.data() + static_cast<std::size_t>(i) * viewWidth;
    for (std::int32_t j = 0; j < viewWidth; ++j) {
      double A = 0.0, Z = 0.0;
      PossPosition(in, m, j, i, A, Z);
      if (A < 0.0 || Z < 0.0) continue;
      const auto px = static_cast<std::int32_t>(A - (A - 0.5 * p.width) * (1.0 - p.scale));
      const auto py = static_cast<std::int32_t>(Z - (Z - 0.5 * p.height) * (1.0 - p.scale));
      if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
      const double raw = p.pixels[static_cast<std::size_t>(py) * p.width + px];
      const std::optional<double> stretched =
          ApplyDisplayStretch(raw, p.backgroundMean, p.backgroundDeviation, in.stretch);
      double v =
          std::clamp(stretched ? *stretched : raw * m.levels.gain + m.levels.offset, 0.0, 255.0);
      v = std::trunc(v);
      const double g = in.settings.inverted ? 255.0 - v : v;
      out[j] = BlendPixel(out[j], g, mode, m.weight);
    }
  }
}
