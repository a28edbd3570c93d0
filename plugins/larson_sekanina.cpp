#include "plugins/larson_sekanina.h"

#include <algorithm>
#include <cmath>

#include "plugins/plugin_services.h"

namespace {

std::uint16_t RoundClamp(double v) {
  const double r = std::round(v);
  return static_cast<std::uint16_t>(std::clamp(r, 0.0, 65535.0));
}

double Bilinear(std::span<const std::uint16_t> s, int width, int height, double sx, double sy) {
  const double fx = std::floor(sx), fy = std::floor(sy);
  if (fx < 0 || fy < 0 || fx + 1 >= width || fy + 1 >= height) return 0.0;
  const auto ix = static_cast<std::size_t>(fx), iy = static_cast<std::size_t>(fy);
  const auto w = static_cast<std::size_t>(width);
  const double ax = sx - fx, ay = sy - fy;
  const double top = s[iy * w + ix] * (1 - ax) + s[iy * w + ix + 1] * ax;
  const double bottom = s[(iy + 1) * w + ix] * (1 - ax) + s[(iy + 1) * w + ix + 1] * ax;
  return top * (1 - ay) + bottom * ay;
}

}  // namespace

void RadialShiftImage(std::span<const std::uint16_t> source, std::span<std::uint16_t> target,
                      int width, int height, double cx, double cy, double shift) {
  const auto w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
      const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
      if (d2 < 1e-12) {
        target[at] = source[at];
        continue;
      }
      const double d = std::sqrt(d2);
      target[at] =
          RoundClamp(Bilinear(source, width, height, x + shift * dx / d, y + shift * dy / d));
    }
  }
}

void RotateImage(std::span<const std::uint16_t> source, std::span<std::uint16_t> target, int width,
                 int height, double cx, double cy, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const auto w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The output pixel takes the source pixel that the rotation brings onto it.
      const double dx = x - cx, dy = y - cy;
      const double sx = cx + c * dx + s * dy, sy = cy - s * dx + c * dy;
      target[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] =
          RoundClamp(Bilinear(source, width, height, sx, sy));
    }
  }
}

std::vector<std::uint16_t> CombineRotations(std::span<const std::uint16_t> image,
                                            std::span<const std::uint16_t> plus,
                                            std::span<const std::uint16_t> minus, bool ls) {
  auto difference = [&](std::size_t i) {
    const double u = image[i], p = plus[i], m = minus[i];
    return ls ? 2.0 * u - (m + p) : u - p;
  };
  std::vector<double> negatives;
  for (std::size_t i = 0; i < image.size(); ++i) {
    if (plus[i] < 2 || minus[i] < 2) continue;
    const double d = difference(i);
    if (d < 0) negatives.push_back(d);
  }
  double offset = 0.0;
  if (negatives.size() > 10) {
    const auto k = static_cast<std::size_t>(static_cast<double>(negatives.size()) * 0.05);
    std::nth_element(negatives.begin(), negatives.begin() + static_cast<std::ptrdiff_t>(k),
                     negatives.end());
    offset = negatives[k] - 100.0;
  }
  std::vector<std::uint16_t> out(image.size());
  for (std::size_t i = 0; i < image.size(); ++i) {
    const double s = difference(i) - offset;
    out[i] = s < 0 ? 0 : s > 65534 ? 65535 : static_cast<std::uint16_t>(s);
  }
  return out;
}

bool ApplyLarsonSekanina(PluginServices& services, const LarsonSekaninaSettings& settings) {
  const bool ls = settings.mode == "mode-ls";
  if (!services.ViewerOpen()) {
    services.MessageBox("Image Viewer must be open", "Error");
    return false;
  }
  if (settings.rotation == 0.0) {
    services.MessageBox("Rotational Shift must be non-zero", "Error");
    return false;
  }
  std::optional<ViewerPixels> shown = services.DisplayedPixels();
  if (!services.FramesLoaded() || !shown || shown->width <= 0 || shown->height <= 0) return false;
  const int w = shown->width, h = shown->height;
  const auto [crossX, crossY] = services.Crosshair();
  const double cx = settings.autoCenter ? crossX : settings.centerX;
  const double cy = settings.autoCenter ? crossY : settings.centerY;
  const double angle = settings.rotation * 0.017453292519943295;
  const std::span<const std::uint16_t> u = shown->pixels;
  std::vector<std::uint16_t> scratch(u.size()), plus(u.size()), minus(u.size());
  const double r = settings.radialShift;
  if (r != 0) RadialShiftImage(u, scratch, w, h, cx, cy, r);
  RotateImage(r != 0 ? std::span<const std::uint16_t>(scratch) : u, plus, w, h, cx, cy, angle);
  if (r != 0) RadialShiftImage(u, scratch, w, h, cx, cy, -r);
  RotateImage(r != 0 ? std::span<const std::uint16_t>(scratch) : u, minus, w, h, cx, cy, -angle);
  services.ShowPixels({w, h, CombineRotations(u, plus, minus, ls)});
  return true;
}
