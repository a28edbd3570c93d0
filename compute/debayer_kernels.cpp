#include "compute/debayer_kernels.h"

#include <array>

#include "compute/own_rows.h"

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

constexpr char kTiles[8][5] = {"RGGB", "BGGR", "GBRG", "GRBG", "GRGB", "GBGR", "RGBG", "BGRG"};

u16 SaturateDouble(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 65535.0) return 65535;
  return static_cast<u16>(v);
}

struct Mosaic {
  const u16* in;
  std::array<u16*, 3> out;
  i32 w, h, pattern;

  explicit Mosaic(const KernelJob& job)
      : in(job.Mem<const u16>(0)),
        out{job.Mem<u16>(1), job.Mem<u16>(2), job.Mem<u16>(3)},
        w(job.Int(4)),
        h(job.Int(5)),
        pattern(job.Int(6)) {}
  u16 At(i32 x, i32 y) const { return in[static_cast<i64>(y) * w + x]; }
  bool Inside(i32 x, i32 y) const { return x >= 0 && x < w && y >= 0 && y < h; }
};

// Per colour: sum and count.
struct ColourSums {
  std::array<double, 3> sum{};
  std::array<int, 3> count{};
  void Add(BayerColour c, double v) {
    sum[static_cast<int>(c)] += v;
    ++count[static_cast<int>(c)];
  }
  double Mean(int c) const { return count[c] == 0 ? 0.0 : sum[c] / count[c]; }
};

// Superpixel: one output per 2 x 2 tile, rows of tiles shared out.
template <class Write>
void ForTiles(const KernelJob& job, const Mosaic& m, Write write) {
  const i32 outW = m.w / 2, outH = m.h / 2;
  ForOwnRows(job, outH, [&](i32 tileRow) {
    const i32 y = 2 * tileRow;
    for (i32 x = 0; x / 2 < outW; x += 2) {
      ColourSums s;
      for (i32 dy = 0; dy < 2; ++dy)
        for (i32 dx = 0; dx < 2; ++dx)
          if (m.Inside(x + dx, y + dy))
            s.Add(BayerColourAt(x + dx, y + dy, m.pattern), m.At(x + dx, y + dy));
      write(s, static_cast<i64>(tileRow) * outW + x / 2);
    }
  });
}

template <class Pixel>
void ForPixels(const KernelJob& job, const Mosaic& m, Pixel pixel) {
  ForOwnRows(job, m.h, [&](i32 y) {
    for (i32 x = 0; x < m.w; ++x) pixel(x, y, static_cast<i64>(y) * m.w + x);
  });
}

// R, G and B means over the 3 x 3 block; a green centre is the only green.
std::array<double, 3> BilinearMeans(const Mosaic& m, i32 x, i32 y) {
  const bool greenCentre = BayerColourAt(x, y, m.pattern) == BayerColour::Green;
  ColourSums s;
  for (i32 b = y - 1; b <= y + 1; ++b)
    for (i32 a = x - 1; a <= x + 1; ++a) {
      if (!m.Inside(a, b)) continue;
      const BayerColour c = BayerColourAt(a, b, m.pattern);
      if (c == BayerColour::Green && greenCentre && (a != x || b != y)) continue;
      s.Add(c, m.At(a, b));
    }
  return {s.Mean(0), s.Mean(1), s.Mean(2)};
}

constexpr int kListEnd = -1;
using CellList = std::array<int, 8>;
constexpr std::array<CellList, 8> kNotGreen = {{{2, 6, 7, 8, 12, -1},
                                                {8, 12, 13, 14, 18, -1},
                                                {12, 16, 17, 18, 22, -1},
                                                {6, 10, 11, 12, 16, -1},
                                                {3, 4, 7, 8, 9, 12, 13, -1},
                                                {12, 13, 17, 18, 19, 23, 24, -1},
                                                {0, 1, 5, 6, 7, 11, 12, -1},
                                                {11, 12, 15, 16, 17, 20, 21, -1}}};
constexpr std::array<CellList, 8> kGreen = {{{1, 2, 3, 7, 11, 12, 13, -1},
                                             {7, 9, 12, 13, 14, 17, 19, -1},
                                             {11, 12, 13, 17, 21, 22, 23, -1},
                                             {5, 7, 10, 11, 12, 15, 17, -1},
                                             {3, 7, 8, 9, 13, -1},
                                             {13, 17, 18, 19, 23, -1},
                                             {1, 5, 6, 7, 11, -1},
                                             {11, 15, 16, 17, 21, -1}}};

// The three colour estimates at (x, y); the centre's own colour is its value.
std::array<double, 3> VngEstimates(const Mosaic& m, i32 x, i32 y) {
  std::array<double, 25> value{};
  std::array<BayerColour, 25> colour{};
  for (int cell = 0; cell < 25; ++cell) {
    const i32 a = x - 2 + cell % 5, b = y - 2 + cell / 5;
    const bool inside = m.Inside(a, b);
    value[cell] = inside ? m.At(a, b) : 0.0;
    colour[cell] = inside ? BayerColourAt(a, b, m.pattern) : BayerColour::Red;
  }
  const BayerColour centre = colour[12];
  const auto gradients = ComputeVNGGradients(value, centre);
  std::array<int, 8> selected{};
  const int n = SelectVNGDirections(gradients, selected);
  const auto& lists = centre == BayerColour::Green ? kGreen : kNotGreen;
  const int own = static_cast<int>(centre);
  // Per colour j: its means, the centre colour's means and the count, over the directions
  // whose list holds both colours.
  std::array<double, 3> total{}, ownTotal{};
  std::array<int, 3> used{};
  for (int i = 0; i < n; ++i) {
    ColourSums s;
    for (const int cell : lists[selected[i]]) {
      if (cell == kListEnd) break;
      s.Add(colour[cell], value[cell]);
    }
    if (s.count[own] == 0) continue;
    for (int c = 0; c < 3; ++c)
      if (s.count[c] > 0) {
        total[c] += s.Mean(c);
        ownTotal[c] += s.Mean(own);
        ++used[c];
      }
  }
  const double z = value[12];
  std::array<double, 3> estimate{};
  for (int c = 0; c < 3; ++c)
    estimate[c] = c == own || used[c] == 0 ? z : z + (total[c] - ownTotal[c]) / used[c];
  return estimate;
}

// z + first other estimate + second other estimate, over 3.
double Luminance(const std::array<double, 3>& e, BayerColour centre) {
  const int own = static_cast<int>(centre);
  double sum = e[own];
  for (int c = 0; c < 3; ++c)
    if (c != own) sum += e[c];
  return sum / 3;
}

}  // namespace

BayerColour BayerColourAt(i32 x, i32 y, i32 pattern) {
  if (pattern < 1 || pattern > 8) return BayerColour::Blue;
  switch (kTiles[pattern - 1][(y & 1) * 2 + (x & 1)]) {
    case 'R':
      return BayerColour::Red;
    case 'G':
      return BayerColour::Green;
    default:
      return BayerColour::Blue;
  }
}

void DebayerLumSuperpixel(const KernelJob& job) {
  const Mosaic m(job);
  ForTiles(job, m, [&](const ColourSums& s, i64 at) {
    m.out[0][at] = SaturateDouble(0.25 * (s.sum[0] + s.sum[1] + s.sum[2]));
  });
}

void DebayerRgbSuperpixel(const KernelJob& job) {
  const Mosaic m(job);
  ForTiles(job, m, [&](const ColourSums& s, i64 at) {
    for (int c = 0; c < 3; ++c) m.out[c][at] = SaturateDouble(s.Mean(c));
  });
}

void DebayerLumBilinear(const KernelJob& job) {
  const Mosaic m(job);
  ForPixels(job, m, [&](i32 x, i32 y, i64 at) {
    const auto rgb = BilinearMeans(m, x, y);
    m.out[0][at] = SaturateDouble((rgb[1] + rgb[0] + rgb[2]) / 3);
  });
}

void DebayerRgbBilinear(const KernelJob& job) {
  const Mosaic m(job);
  ForPixels(job, m, [&](i32 x, i32 y, i64 at) {
    const auto rgb = BilinearMeans(m, x, y);
    for (int c = 0; c < 3; ++c) m.out[c][at] = SaturateDouble(rgb[c]);
  });
}

void DebayerLumVng(const KernelJob& job) {
  const Mosaic m(job);
  ForPixels(job, m, [&](i32 x, i32 y, i64 at) {
    const auto e = VngEstimates(m, x, y);
    m.out[0][at] = SaturateDouble(Luminance(e, BayerColourAt(x, y, m.pattern)));
  });
}

void DebayerRgbVng(const KernelJob& job) {
  const Mosaic m(job);
  ForPixels(job, m, [&](i32 x, i32 y, i64 at) {
    const auto e = VngEstimates(m, x, y);
    for (int c = 0; c < 3; ++c) m.out[c][at] = SaturateDouble(e[c]);
  });
}
