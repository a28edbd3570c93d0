#include "compute/resample_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "compute/own_rows.h"
#include "compute/pixel_overlap.h"
#include "compute/quick_select.h"
#include "imagemodel/pixel_interpolators.h"

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

enum class Interp { Bilinear, Bicubic, Lanczos3, Lanczos4, Lanczos5 };

struct Image {
  std::span<const u16> pixels;
  i32 w, h;
};

struct Lanczos {
  std::span<const float> table;
  float ringing = 0.0f;
};

// The Lanczos window of order A along one axis at position p: its first pixel and the weights of
// window positions first..last, those inside the image, without the zero weights at either end
// (with a finite table they add nothing to the sums).
template <i32 A>
struct LanczosAxis {
  static constexpr i32 kTaps = 2 * A + 1;
  i32 origin, first, last;
  double weight[kTaps];

  LanczosAxis(double p, i32 size, std::span<const float> table) {
    const auto n = static_cast<i32>(table.size());
    origin = static_cast<i32>(p) - A;
    first = std::max(0, -origin);
    last = std::min(kTaps - 1, size - 1 - origin);
    for (i32 k = first; k <= last; ++k) {
      const double u = (p - (origin + k) + A + 1.0) / (2.0 * A + 2.0) * n;
      weight[k] = table[!(u > 0.0) ? 0 : u >= n - 1 ? n - 1 : static_cast<i32>(u)];
    }
    while (first <= last && weight[first] == 0.0) ++first;
    while (last >= first && weight[last] == 0.0) --last;
  }
};

// SampleLanczosUShort with the table lookups made once per axis rather than once per tap; the
// sums take the same terms in the same order, so the result is the same to the bit.
template <i32 A>
double SampleLanczos(const Image& in, double x, double y, const Lanczos& l) {
  if (!(std::fabs(x) < 1e9 && std::fabs(y) < 1e9)) return 0.0;
  const LanczosAxis<A> columns(x, in.w, l.table), rows(y, in.h, l.table);
  const u16* pixels = in.pixels.data();
  double sp = 0.0, wp = 0.0, sn = 0.0, wn = 0.0;
  for (i32 r = rows.first; r <= rows.last; ++r) {
    const std::int64_t at = std::int64_t{rows.origin + r} * in.w + columns.origin;
    for (i32 c = columns.first; c <= columns.last; ++c) {
      const double wgt = rows.weight[r] * columns.weight[c];
      const double v = pixels[at + c] * wgt;
      const bool negative = v < 0.0;
      sp += negative ? 0.0 : v;
      wp += negative ? 0.0 : wgt;
      sn += negative ? -v : 0.0;
      wn += negative ? -wgt : 0.0;
    }
  }
  return LanczosFromSums(sp, wp, sn, wn, l.ringing);
}

bool Finite(std::span<const float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Calls run with the variant's sampler, a callable (image, x, y) -> value.
template <class Run>
void WithSampler(const KernelJob& job, Interp kind, int tableArg, int lengthArg, int ringingArg,
                 Run run) {
  switch (kind) {
    case Interp::Bilinear:
      return run([](const Image& in, double x, double y) {
        return SampleBilinearUShort(in.pixels, in.w, in.h, x, y);
      });
    case Interp::Bicubic:
      return run([](const Image& in, double x, double y) {
        return SampleBicubicUShort(in.pixels, in.w, in.h, x, y);
      });
    default:
      break;
  }
  const i32 a = kind == Interp::Lanczos3 ? 3 : kind == Interp::Lanczos4 ? 4 : 5;
  const Lanczos l{{job.Mem<const float>(tableArg), static_cast<std::size_t>(job.Int(lengthArg))},
                  job.Float(ringingArg)};
  // With a value that is not finite a zero weight can count, which only the plain sampler keeps.
  if (l.table.empty() || !Finite(l.table)) {
    return run([&l, a](const Image& in, double x, double y) {
      return SampleLanczosUShort(in.pixels, in.w, in.h, x, y, l.table, a, l.ringing);
    });
  }
  const auto lanczos = [&l, &run]<i32 A>() {
    run([&l](const Image& in, double x, double y) { return SampleLanczos<A>(in, x, y, l); });
  };
  if (a == 3) return lanczos.template operator()<3>();
  if (a == 4) return lanczos.template operator()<4>();
  lanczos.template operator()<5>();
}

// Truncated and saturated; NaN gives 0.
u16 Store(float v) {
  if (v >= 65535.0f) return 65535;
  return v > 0.0f ? static_cast<u16>(v) : 0;
}

u16 StoreBicubic(float v) {
  if (v > 65534.0f) return 65535;
  return v > 0.0f ? static_cast<u16>(v) : 0;
}

// A coordinate grid at grid position (gx, gy): bilinear inside the grid, and beyond its last
// node carried on linearly from the last cell, since the last node need not reach the image's
// last pixel (a width of 23 with a step of 5 has its last node at 20).
double SampleGrid(std::span<const float> g, i32 columns, i32 rows, double gx, double gy) {
  const auto cell = [](double p, i32 count) {
    if (!(p > 0.0)) return 0;
    const i32 last = std::max(count - 2, 0);
    return p >= last ? last : static_cast<i32>(p);
  };
  const i32 ix = cell(gx, columns), iy = cell(gy, rows);
  const double fx = gx - ix, fy = gy - iy;
  const bool right = ix + 1 < columns, bottom = iy + 1 < rows;
  const std::size_t at = static_cast<std::size_t>(iy) * columns + ix;
  double v = (1.0 - fx) * (1.0 - fy) * g[at];
  if (right) v += fx * (1.0 - fy) * g[at + 1];
  if (bottom) v += (1.0 - fx) * fy * g[at + columns];
  if (right && bottom) v += fx * fy * g[at + columns + 1];
  return v;
}

// Nearest node index of position p on a grid of the given step, limited to 0..count - 1.
i32 NearestNode(i32 p, i32 step, i32 count) {
  const float f = static_cast<float>(p) / static_cast<float>(step) + 0.5f;
  if (!(f > 0.0f)) return 0;
  return f >= static_cast<float>(count - 1) ? std::max(count - 1, 0) : static_cast<i32>(f);
}

struct Correction {
  const float *gx, *gy;
  i32 columns, rows, step;
};

// Ops 17 to 26: the rotation about (cx, cy) and the shift, optionally corrected by a grid.
void Registration(const KernelJob& job, Interp kind, const Correction* grid, int first) {
  const i32 w = job.Int(first), h = job.Int(first + 1);
  const i32 cx = job.Int(first + 2), cy = job.Int(first + 3);
  const float shiftX = job.Float(first + 4), shiftY = job.Float(first + 5);
  const float cosine = job.Float(first + 6), sine = job.Float(first + 7);
  const auto plane = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  const Image in{{job.Mem<const u16>(0), plane}, w, h};
  u16* out = job.Mem<u16>(1);
  const auto fcx = static_cast<float>(cx), fcy = static_cast<float>(cy);
  std::vector<i32> nodeColumns;
  if (grid)
    for (i32 x = 0; x < w; ++x) nodeColumns.push_back(NearestNode(x, grid->step, grid->columns));
  WithSampler(job, kind, first + 8, first + 9, first + 10, [&](const auto& sample) {
    ForOwnRows(job, h, [&](i32 y) {
      const auto dy = static_cast<float>(cy - y);
      const float *offsetX = nullptr, *offsetY = nullptr;
      if (grid) {
        const i32 node = NearestNode(y, grid->step, grid->rows) * grid->columns;
        offsetX = grid->gx + node, offsetY = grid->gy + node;
      }
      u16* row = out + static_cast<std::size_t>(y) * w;
      for (i32 x = 0; x < w; ++x) {
        const auto dx = static_cast<float>(x - cx);
        float sx = ((dx * cosine - dy * sine) + fcx) + shiftX;
        float sy = (fcy - (dx * sine + dy * cosine)) + shiftY;
        if (grid) {
          sx = sx + offsetX[nodeColumns[x]];
          sy = sy + offsetY[nodeColumns[x]];
        }
        const auto v = static_cast<float>(sample(in, sx, sy));
        row[x] = kind == Interp::Bicubic ? StoreBicubic(v) : Store(v);
      }
    });
  });
}

void Reg(const KernelJob& job, Interp kind) {
  Registration(job, kind, nullptr, 2);
}

void RegDc(const KernelJob& job, Interp kind) {
  const Correction grid{job.Mem<const float>(2), job.Mem<const float>(3), job.Int(4), job.Int(5),
                        job.Int(6)};
  Registration(job, kind, &grid, 7);
}

// Ops 27 to 31: every output pixel's input position interpolated from two coordinate grids.
void Wcs(const KernelJob& job, Interp kind) {
  const i32 columns = job.Int(6), rows = job.Int(7), step = job.Int(8);
  const bool shifted = job.Int(9) != 0;
  const i32 w = job.Int(11), h = job.Int(12);
  const auto plane = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  const Image in{{job.Mem<const u16>(0), plane}, w, h};
  u16* out = job.Mem<u16>(1);
  const auto nodes = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  const std::span<const float> gridX(job.Mem<const float>(3), nodes);
  const std::span<const float> gridY(job.Mem<const float>(4), nodes);
  WithSampler(job, kind, 2, 5, 10, [&](const auto& sample) {
    ForOwnRows(job, h, [&](i32 y) {
      const double gy = static_cast<double>(y) / step;
      u16* row = out + static_cast<std::size_t>(y) * w;
      for (i32 x = 0; x < w; ++x) {
        const double gx = static_cast<double>(x) / step;
        auto sx = static_cast<float>(SampleGrid(gridX, columns, rows, gx, gy));
        auto sy = static_cast<float>(SampleGrid(gridY, columns, rows, gx, gy));
        if (shifted) {
          sx = sx - 1.0f;
          sy = sy - 1.0f;
        }
        row[x] = Store(static_cast<float>(sample(in, sx, sy)));
      }
    });
  });
}

struct DrizzleSet {
  const u16* frames;
  const i32* use;
  const float *gridsX, *gridsY;
  i32 columns, rows, step, w, h;
  float drop2;
};

// Footprints wider or taller than this many input pixels take no part.
constexpr double kMaxFootprint = 64.0;

// Output pixel (o, i) carried into frame k: its four corners through the frame's grids.
PixelQuad DrizzleFootprint(const DrizzleSet& d, i32 k, i32 o, i32 i) {
  const auto nodes = static_cast<std::size_t>(d.columns) * static_cast<std::size_t>(d.rows);
  const std::span<const float> gx(d.gridsX + k * nodes, nodes), gy(d.gridsY + k * nodes, nodes);
  const double u[2] = {(static_cast<double>(o) - 0.5) / d.step,
                       (static_cast<double>(o) + 0.5) / d.step};
  const double v[2] = {(static_cast<double>(i) - 0.5) / d.step,
                       (static_cast<double>(i) + 0.5) / d.step};
  constexpr int kCornerU[4] = {0, 1, 1, 0}, kCornerV[4] = {0, 0, 1, 1};
  PixelQuad q;
  for (int c = 0; c < 4; ++c) {
    q.x[c] = SampleGrid(gx, d.columns, d.rows, u[kCornerU[c]], v[kCornerV[c]]);
    q.y[c] = SampleGrid(gy, d.columns, d.rows, u[kCornerU[c]], v[kCornerV[c]]);
  }
  return q;
}

// Frame k at output pixel (o, i): the sum of its pixels times the area each shares with the
// footprint (and the drop factor squared), and the sum of those areas; pixels outside the
// frame add to neither. False when the frame takes no part: no overlap, or a mean below 2.
bool DrizzleSample(const DrizzleSet& d, i32 k, i32 o, i32 i, double& sum, double& overlap) {
  const PixelQuad q = DrizzleFootprint(d, k, o, i);
  double x0 = q.x[0], x1 = q.x[0], y0 = q.y[0], y1 = q.y[0];
  for (int c = 0; c < 4; ++c) {
    if (!(std::fabs(q.x[c]) < 1e9 && std::fabs(q.y[c]) < 1e9)) return false;
    x0 = std::min(x0, q.x[c]), x1 = std::max(x1, q.x[c]);
    y0 = std::min(y0, q.y[c]), y1 = std::max(y1, q.y[c]);
  }
  if (x1 - x0 > kMaxFootprint || y1 - y0 > kMaxFootprint || !IsConvexQuad(q)) return false;
  const i32 left = std::max(0, static_cast<i32>(std::floor(x0 + 0.5)));
  const i32 right = std::min(d.w - 1, static_cast<i32>(std::floor(x1 + 0.5)));
  const i32 top = std::max(0, static_cast<i32>(std::floor(y0 + 0.5)));
  const i32 bottom = std::min(d.h - 1, static_cast<i32>(std::floor(y1 + 0.5)));
  const u16* frame = d.frames + k * static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h);
  sum = 0.0, overlap = 0.0;
  for (i32 py = top; py <= bottom; ++py)
    for (i32 px = left; px <= right; ++px) {
      const double a = QuadPixelOverlap(q, px, py);
      sum += static_cast<double>(frame[static_cast<std::size_t>(py) * d.w + px]) * a *
             static_cast<double>(d.drop2);
      overlap += a;
    }
  return overlap > 0.0 && sum / overlap >= 2.0;
}

}  // namespace

void AlignRegBilinear(const KernelJob& job) {
  Reg(job, Interp::Bilinear);
}
void AlignRegBicubic(const KernelJob& job) {
  Reg(job, Interp::Bicubic);
}
void AlignRegLanczos3(const KernelJob& job) {
  Reg(job, Interp::Lanczos3);
}
void AlignRegLanczos4(const KernelJob& job) {
  Reg(job, Interp::Lanczos4);
}
void AlignRegLanczos5(const KernelJob& job) {
  Reg(job, Interp::Lanczos5);
}
void AlignRegDcBilinear(const KernelJob& job) {
  RegDc(job, Interp::Bilinear);
}
void AlignRegDcBicubic(const KernelJob& job) {
  RegDc(job, Interp::Bicubic);
}
void AlignRegDcLanczos3(const KernelJob& job) {
  RegDc(job, Interp::Lanczos3);
}
void AlignRegDcLanczos4(const KernelJob& job) {
  RegDc(job, Interp::Lanczos4);
}
void AlignRegDcLanczos5(const KernelJob& job) {
  RegDc(job, Interp::Lanczos5);
}
void AlignWcsBilinear(const KernelJob& job) {
  Wcs(job, Interp::Bilinear);
}
void AlignWcsBicubic(const KernelJob& job) {
  Wcs(job, Interp::Bicubic);
}
void AlignWcsLanczos3(const KernelJob& job) {
  Wcs(job, Interp::Lanczos3);
}
void AlignWcsLanczos4(const KernelJob& job) {
  Wcs(job, Interp::Lanczos4);
}
void AlignWcsLanczos5(const KernelJob& job) {
  Wcs(job, Interp::Lanczos5);
}

void AlignWcsDrizzle(const KernelJob& job) {
  const i32 scale = job.Int(2);
  const bool mean = job.Int(3) == 0;
  const float drop = job.Float(4);
  // The flip flags (argument 5) are not read: the grids carry every frame's turn.
  const DrizzleSet d{job.Mem<const u16>(0),
                     job.Mem<const i32>(6),
                     job.Mem<const float>(7),
                     job.Mem<const float>(8),
                     job.Int(9),
                     job.Int(10),
                     job.Int(11),
                     job.Int(12),
                     job.Int(13),
                     drop * drop};
  const i32 outW = scale * d.w, outH = scale * d.h;
  u16* out = job.Mem<u16>(1);
  std::vector<u16> scratch(std::max(job.frames, 1));
  ForOwnRows(job, outH, [&](i32 i) {
    for (i32 o = 0; o < outW; ++o) {
      double total = 0.0, area = 0.0;
      std::uint32_t n = 0;
      for (i32 k = 0; k < job.frames; ++k) {
        double sum, overlap;
        if (d.use[k] == 0 || !DrizzleSample(d, k, o, i, sum, overlap)) continue;
        total += sum;
        area += overlap;
        scratch[n++] = Store(static_cast<float>(sum / overlap));
      }
      u16 result = 0;
      if (mean) {
        if (area > 0.0) result = Store(static_cast<float>(total / area));
      } else if (n > 0) {
        result = QuickSelectUShort(std::span<u16>(scratch.data(), n), n / 2);
      }
      out[static_cast<std::size_t>(i) * outW + o] = result;
    }
  });
}
