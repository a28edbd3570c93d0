/*
 * Computes pixel values at fractional positions with bilinear, bicubic and Lanczos weights. Each
 * sampler first rejects positions too far away to convert to an integer, then truncates the
 * position to a base pixel and weights the pixels around it. The Lanczos sampler reads its weights
 * from a table that BuildLanczosTable must have filled for the same order a, and passes its sums
 * to LanczosFromSums. The functions keep no state.
 */
#include "imagemodel/pixel_interpolators.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kFarAway = 1e9;

// Keeps the casts to int32 defined and leaves room for the small offsets added to the result. Both
// comparisons are false for NaN, so it is turned away as well.
bool Reachable(double x, double y) {
  return std::fabs(x) < kFarAway && std::fabs(y) < kFarAway;
}

// Samples are widened to double, which holds 32-bit integers exactly. Each of the four neighbours
// is tested on its own and simply adds nothing when outside.
template <class T>
double Bilinear(std::span<const T> p, std::int32_t w, std::int32_t h, double x, double y) {
  if (!Reachable(x, y)) return 0.0;
  // The cast cuts toward zero, so x = -0.5 gives ix = 0 and fx = -0.5, hence weights 1.5 and -0.5:
  // an extrapolation from the first two pixels.
  const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
  const double fx = x - ix, fy = y - iy;
  const bool left = ix >= 0 && ix < w, right = ix + 1 >= 0 && ix + 1 < w;
  const bool top = iy >= 0 && iy < h, bottom = iy + 1 >= 0 && iy + 1 < h;
  // 64 bits, because iy * w can pass the 32-bit range in a large image.
  const std::int64_t at = static_cast<std::int64_t>(iy) * w + ix;
  double v = 0.0;
  if (top && left) v += (1.0 - fx) * (1.0 - fy) * p[at];
  if (top && right) v += fx * (1.0 - fy) * p[at + 1];
  if (bottom && left) v += (1.0 - fx) * fy * p[at + w];
  if (bottom && right) v += fx * fy * p[at + w + 1];
  return v;
}

}  // namespace

double SampleBilinearUShort(std::span<const std::uint16_t> pixels, std::int32_t width,
                            std::int32_t height, double x, double y) {
  return Bilinear(pixels, width, height, x, y);
}

double SampleBilinearFloat(std::span<const float> values, std::int32_t width, std::int32_t height,
                           double x, double y) {
  return Bilinear(values, width, height, x, y);
}

double SampleBilinearUInt(std::span<const std::uint32_t> values, std::int32_t width,
                          std::int32_t height, double x, double y) {
  return Bilinear(values, width, height, x, y);
}

// Passes through p1 at t = 0 and p2 at t = 1, with p0 and p3 shaping the slopes. It can overshoot:
// 0, 100, 100, 0 at t = 0.5 gives 112.5.
float CatmullRom(float p0, float p1, float p2, float p3, float t) {
  return p1 + t * (p2 - p0) * 0.5f + t * t * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) +
         t * t * t * (1.5f * p1 - 0.5f * p0 - 1.5f * p2 + 0.5f * p3);
}

double SampleBicubicUShort(std::span<const std::uint16_t> pixels, std::int32_t width,
                           std::int32_t height, double x, double y) {
  if (!Reachable(x, y)) return 0.0;
  const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
  // The reads span ix - 1 to ix + 2, so ix = width - 3 ends on the last column. Images under five
  // pixels in either direction always give 0.
  if (ix < 2 || ix > width - 3 || iy < 2 || iy > height - 3) return 0.0;
  const auto fx = static_cast<float>(x - ix), fy = static_cast<float>(y - iy);
  float c[4];
  // Four horizontal passes, one for each row from iy - 1 to iy + 2, then one vertical pass over
  // their results.
  for (int r = 0; r < 4; ++r) {
    const std::uint16_t* row = pixels.data() + static_cast<std::int64_t>(iy - 1 + r) * width + ix;
    c[r] = CatmullRom(row[-1], row[0], row[1], row[2], fx);
  }
  return CatmullRom(c[0], c[1], c[2], c[3], fy);
}

void BuildLanczosTable(std::span<float> table, std::int32_t a) {
  constexpr double pi = std::numbers::pi;
  const auto n = static_cast<double>(table.size());
  for (std::size_t m = 0; m < table.size(); ++m) {
    // Entry m stands for this distance. With a = 3 and 4096 entries the step is 1/512, and entry
    // 2048 is distance 0, which is set apart below to avoid 0 / 0.
    const double x = static_cast<double>(m) * (2.0 * a + 2.0) / n - (a + 1.0);
    double value;
    if (x == 0.0)
      value = 1.0;
    else if (x < -a || x >= a)
      value = 0.0;
    else
      value = std::sin(pi * x / a) * a * std::sin(pi * x) / (pi * pi * x * x);
    table[m] = static_cast<float>(value);
  }
}

double SampleLanczosUShort(std::span<const std::uint16_t> pixels, std::int32_t width,
                           std::int32_t height, double x, double y, std::span<const float> table,
                           std::int32_t a, float ringing) {
  if (!Reachable(x, y) || table.empty()) return 0.0;
  const auto n = static_cast<std::int32_t>(table.size());
  // The inverse of the table's spacing, cut down to an entry and held within 0 to n - 1: distance
  // 0 with a = 3 and n = 4096 gives 2048.
  const auto index = [n, a](double d) {
    const double u = (d + a + 1.0) / (2.0 * a + 2.0) * n;
    if (!(u > 0.0)) return 0;
    return u >= n - 1 ? n - 1 : static_cast<std::int32_t>(u);
  };
  const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
  double sp = 0.0, wp = 0.0, sn = 0.0, wn = 0.0;
  for (std::int32_t r = 0; r <= 2 * a; ++r) {
    const std::int32_t py = iy - a + r;
    if (py < 0 || py >= height) continue;
    const double wy = table[index(y - py)];
    for (std::int32_t c = 0; c <= 2 * a; ++c) {
      const std::int32_t px = ix - a + c;
      if (px < 0 || px >= width) continue;
      const double wgt = wy * table[index(x - px)];
      const double v = pixels[static_cast<std::int64_t>(py) * width + px] * wgt;
      // Values and weights are split by sign, so that the negative part can be damped without
      // touching the positive one.
      if (v < 0.0) {
        sn += -v;
        wn += -wgt;
      } else {
        sp += v;
        wp += wgt;
      }
    }
  }
  return LanczosFromSums(sp, wp, sn, wn, ringing);
}

double LanczosFromSums(double sp, double wp, double sn, double wn, float ringing) {
  // Nothing positive was gathered, as for a black area or a window wholly outside the image; this
  // also keeps the division below from a zero divisor.
  if (sp == 0.0) return 0.0;
  const double q = sn / sp;
  double result;
  if (q >= 1.0) {
    result = sp / wp;
  } else {
    if (q > ringing) {
      // f rises from 0 at the ringing limit to 1 at q = 1, where the negative part vanishes and
      // the result meets sp / wp. With q = 0.65 and ringing 0.3, f = 0.5 and the factor is 0.75.
      // Scaling sn and wn alike keeps a flat area at its own value.
      const double f = (q - ringing) / (1.0 - ringing);
      sn *= 1.0 - f * f;
      wn *= 1.0 - f * f;
    }
    result = (sp - sn) / (wp - wn);
  }
  // Written as a negation so that NaN also gives 0.
  if (!(result > 0.0)) return 0.0;
  return result > 65535.0 ? 65535.0 : result;
}
