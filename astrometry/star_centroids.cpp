// The PSF fit's row terms are element by element, which the cheapest vectoriser model of -O2
// refuses for a box of any size.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "astrometry/star_centroids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "astrometry/normal_equations.h"

namespace {

// The count includes the first scan, so with radius r the result lies at most 5 r from the start
// along each axis.
constexpr std::int32_t kMaxClimbScans = 5;
// There is no convergence test: every fit runs all ten steps, and one failing step discards it.
constexpr std::int32_t kPsfIterations = 10;
constexpr std::int32_t kSaturated = 65535;

BrightestPixel ScanWindow(const PixelFrame& frame, std::int32_t radius, std::int32_t x,
                          std::int32_t y) {
  // The value starts at -1, so even a black pixel beats it, and -1 in the result means that no
  // pixel of the window was on the frame. The strict comparison below keeps the first of equal
  // pixels, going column by column from the left and from the top down.
  BrightestPixel best;
  for (std::int32_t px = x - radius; px <= x + radius; ++px)
    for (std::int32_t py = y - radius; py <= y + radius; ++py) {
      if (!frame.Contains(px, py)) continue;
      const std::int32_t v = frame.At(px, py);
      if (v > best.value) best = {px, py, v};
    }
  return best;
}

// Pixel value above the background, truncated and kept to 16 bits.
std::uint16_t Excess(std::uint16_t v, double background) {
  // Without this guard a pixel below the background would give a negative difference, which wraps
  // to a large value in 16 unsigned bits.
  if (v <= background) return 0;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(v - background));
}

// The last pixel examined walking from (x, y) by (dx, dy) while the excess stays above half.
IntegerPosition WalkExtent(const PixelFrame& frame, double background, std::uint16_t half,
                           IntegerPosition from, std::int32_t dx, std::int32_t dy) {
  IntegerPosition last = from;
  for (std::int32_t k = 1; k <= 4; ++k) {
    const IntegerPosition p{from.x + k * dx, from.y + k * dy};
    if (!frame.Contains(p.x, p.y)) break;
    // The position moves before the brightness test, so the extent includes the first pixel at or
    // below half. It stays on the frame and at most four pixels from the start.
    last = p;
    if (Excess(frame.At(p.x, p.y), background) <= half) break;
  }
  return last;
}

// Peak plus its four neighbours above the largest diagonal neighbour, in pixel index units.
StarPosition PlusEstimate(const PixelFrame& frame, std::int32_t bx, std::int32_t by) {
  // The cross and the diagonals need one pixel of margin on each side. For a peak on the border
  // nothing is found, and CentroidInBox then uses the peak pixel itself.
  if (bx < 1 || by < 1 || bx >= frame.width - 1 || by >= frame.height - 1) return {};
  const auto at = [&](std::int32_t dx, std::int32_t dy) -> double {
    return frame.At(bx + dx, by + dy);
  };
  const double b = std::max({at(-1, -1), at(1, -1), at(-1, 1), at(1, 1)});
  // Neighbours dimmer than the brightest diagonal count as zero, so they cannot push the estimate
  // away with a negative weight.
  const auto e = [&](std::int32_t dx, std::int32_t dy) { return std::max(at(dx, dy) - b, 0.0); };
  const double h = e(0, 0) + e(-1, 0) + e(1, 0) + e(0, -1) + e(0, 1);
  // When nothing in the cross rises above the diagonals there is no weight to divide by.
  if (h <= 0.0) return {};
  return {bx + (e(1, 0) - e(-1, 0)) / h, by + (e(0, 1) - e(0, -1)) / h, true};
}

// The position is in pixel index units. The exponent is r^2 / sigma^2 without the usual factor 2,
// so this sigma is sqrt(2) times a standard deviation.
struct PsfModel {
  double background = 0.0;
  double amplitude = 0.0;
  double x0 = 0.0;
  double y0 = 0.0;
  double sigma = 2.0;
};

std::int32_t BoxStart(double centre, std::int32_t boxSize, std::int32_t size) {
  // The clamp keeps the box on the frame. With a box of 7 and a width of 48 the middle is kept to
  // 3..44 and the start to 0..41; a centre of 23.4 gives middle 24 and start 21.
  const std::int32_t c =
      std::clamp(static_cast<std::int32_t>(centre) + 1, boxSize / 2, size - boxSize / 2 - 1);
  return c - boxSize / 2;
}

// The unit-weight normal equations of the five PSF parameters, the upper triangle summed once.
struct PsfNormals {
  static constexpr std::size_t kN = 5;
  std::array<double, kN * kN> matrix{};
  std::array<double, kN> rhs{};

  // The entries of d are the derivatives by background, amplitude, x0, y0 and sigma, and the
  // solution comes back in that order. Only one half of the symmetric matrix is summed here.
  void Add(double residual, const std::array<double, kN>& d) {
#pragma GCC unroll 5
    for (std::size_t i = 0; i < kN; ++i) {
      rhs[i] += d[i] * residual;
#pragma GCC unroll 5
      for (std::size_t k = i; k < kN; ++k) matrix[k * kN + i] += d[i] * d[k];
    }
  }
  SolveStatus Solve(std::span<double> solution) {
    // The solver gets the full matrix, so the summed half is mirrored first. Call this once all
    // pixels have been added.
    for (std::size_t i = 0; i < kN; ++i)
      for (std::size_t k = i + 1; k < kN; ++k) matrix[i * kN + k] = matrix[k * kN + i];
    std::array<double, kSolveWorkPerSquare * kN * kN> work;
    return SolveNormalMatrix(matrix, rhs, solution, work);
  }
};

// The model's terms along one box row of n pixels v: g = gx gy, the derivatives by x0, y0 and
// sigma, and the residual.
struct PsfRowTerms {
  // The arrays have room for the largest box, but only the first n entries belong to the current
  // row.
  std::array<double, kMaxPsfBox> g, byX, byY, bySigma, residual;
};

// The loop has no branches or calls, so it can be vectorised, and the AVX2 clone is picked at run
// time where the processor has it. The __restrict pointers promise that the inputs and t do not
// overlap.
__attribute__((target_clones("avx2", "default"))) void FillPsfRow(
    const PsfModel& m, double s2, const double* __restrict gx, const double* __restrict dxs,
    double gy, double dy, const std::uint16_t* __restrict v, std::int32_t n,
    PsfRowTerms& __restrict t) {
  for (std::int32_t i = 0; i < n; ++i) {
    const double g = gx[i] * gy;
    const double ag = 2.0 * m.amplitude * g;
    t.g[i] = g;
    t.byX[i] = ag * dxs[i] / s2;
    t.byY[i] = ag * dy / s2;
    t.bySigma[i] = ag * (dxs[i] * dxs[i] + dy * dy) / (s2 * m.sigma);
    // The residual is data minus model, which is why the solved step is added to the parameters
    // and not subtracted.
    t.residual[i] = v[i] - (m.amplitude * g + m.background);
  }
}

// One Gauss-Newton step; false when the fit must stop.
bool PsfStep(const PixelFrame& frame, std::int32_t boxSize, PsfModel& m) {
  // The box is placed anew in every step, so it follows the centre as the fit moves it.
  const std::int32_t left = BoxStart(m.x0, boxSize, frame.width);
  const std::int32_t top = BoxStart(m.y0, boxSize, frame.height);
  const double s2 = m.sigma * m.sigma;
  std::array<double, kMaxPsfBox> gx, gy, dxs, dys;  // the first boxSize of each
  for (std::int32_t i = 0; i < boxSize; ++i) {
    dxs[i] = left + i - m.x0;
    dys[i] = top + i - m.y0;
    // The Gaussian splits into a column factor and a row factor, so a box of 7 needs 14
    // exponentials instead of 49.
    gx[i] = std::exp(-dxs[i] * dxs[i] / s2);
    gy[i] = std::exp(-dys[i] * dys[i] / s2);
  }
  // Five unknowns need at least five pixels, so boxes of size 1 and 2 are refused.
  if (boxSize * boxSize < static_cast<std::int32_t>(PsfNormals::kN)) return false;
  PsfNormals equations;
  PsfRowTerms t;
  for (std::int32_t j = 0; j < boxSize; ++j) {
    const std::uint16_t* v =
        frame.pixels.data() +
        static_cast<std::size_t>(top + j) * static_cast<std::size_t>(frame.width) +
        static_cast<std::size_t>(left);
    // A clipped pixel no longer follows the model and would distort the width and the amplitude,
    // so one of them anywhere in the box ends the fit.
    if (std::any_of(v, v + boxSize, [](std::uint16_t p) { return p >= kSaturated; })) return false;
    FillPsfRow(m, s2, gx.data(), dxs.data(), gy[j], dys[j], v, boxSize, t);
    for (std::int32_t i = 0; i < boxSize; ++i)
      equations.Add(t.residual[i], {1.0, t.g[i], t.byX[i], t.byY[i], t.bySigma[i]});
  }
  std::array<double, 5> step{};
  if (equations.Solve(step) != SolveStatus::kSolved) return false;
  // The condition is written as a negated "at most" so that a NaN step fails too. It comes before
  // the updates, so a rejected step leaves the model as it was.
  if (!(std::fabs(step[2]) <= 1.0 && std::fabs(step[3]) <= 1.0)) return false;
  m.background += step[0];
  m.amplitude += step[1];
  m.x0 += step[2];
  m.y0 += step[3];
  // A large width step is trimmed, not rejected. Starting from 2, ten steps can reach only about
  // 0.70 to 5.19, so sigma stays positive and the divisions by it hold.
  m.sigma += std::clamp(step[4], -m.sigma / 10.0, m.sigma / 10.0);
  return true;
}

}  // namespace

BrightestPixel FindBrightestPixel(const PixelFrame& frame, std::int32_t radius, std::int32_t x,
                                  std::int32_t y) {
  BrightestPixel best = ScanWindow(frame, radius, x, y);
  for (std::int32_t scan = 1; scan < kMaxClimbScans && best.value >= 0; ++scan) {
    const BrightestPixel next = ScanWindow(frame, radius, best.x, best.y);
    // Only a strictly brighter pixel moves the window, so the climb does not wander over a plateau
    // of equal values.
    if (next.value <= best.value) break;
    best = next;
  }
  return best;
}

StarPosition Centroid5x5(const PixelFrame& frame, std::int32_t x, std::int32_t y) {
  std::array<std::array<std::int32_t, 5>, 5> cells{};  // [row][column]
  double minimum = 1e9;
  for (std::int32_t r = 0; r < 5; ++r)
    for (std::int32_t c = 0; c < 5; ++c)
      if (frame.Contains(x - 2 + c, y - 2 + r))
        minimum = std::min<double>(minimum, frame.At(x - 2 + c, y - 2 + r));
  // With no pixel on the frame the minimum is still 1e9 and this floor has no meaning, but the
  // loop below then skips every cell and the sum stays zero.
  const auto floor16 = static_cast<std::uint16_t>(static_cast<std::int32_t>(minimum));
  double sum = 0.0, sumC = 0.0, sumR = 0.0;
  for (std::int32_t r = 0; r < 5; ++r)
    for (std::int32_t c = 0; c < 5; ++c) {
      if (!frame.Contains(x - 2 + c, y - 2 + r)) continue;
      // Taking off the window's minimum removes a uniform sky, which would otherwise pull the
      // centroid towards the middle of the window.
      cells[r][c] = std::max<std::int32_t>(frame.At(x - 2 + c, y - 2 + r) - floor16, 0);
      sum += cells[r][c];
      sumC += c * cells[r][c];
      sumR += r * cells[r][c];
    }
  // The cells are whole numbers, so this catches exactly a sum of zero, as on a flat patch, before
  // it is divided by.
  if (sum < 1.0) return {static_cast<double>(x), static_cast<double>(y), false};
  return {x - 2 + sumC / sum + 0.5, y - 2 + sumR / sum + 0.5, true};
}

BoxCentroid CentroidInBox(const PixelFrame& frame, std::int32_t x, std::int32_t y,
                          CentroidResult& result, std::int32_t boxSize) {
  result.fit = 0.0;
  // A negative size selects the same window as its positive value but takes the estimate without a
  // fit: -7 still sums 7 by 7 pixels.
  const std::int32_t half = std::abs(boxSize) / 2;
  const std::int32_t x0 = std::max(x - half, 0), x1 = std::min(frame.width, x + half + 1);
  const std::int32_t y0 = std::max(y - half, 0), y1 = std::min(frame.height, y + half + 1);
  if (y0 >= y1) return {};
  std::int32_t peak = 0, bx = x, by = y, count = 0;
  double sum = 0.0, sumX = 0.0, sumY = 0.0;
  for (std::int32_t py = y0; py < y1; ++py)
    for (std::int32_t px = x0; px < x1; ++px) {
      const std::int32_t v = frame.At(px, py);
      if (v > peak) {
        peak = v;
        bx = px;
        by = py;
      }
      if (v != 0) ++count;
      sum += v;
      sumX += static_cast<double>(px) * v;
      sumY += static_cast<double>(py) * v;
    }
  // This also covers a window that lies beside the frame in x, where the inner loop never runs.
  if (count == 0) return {};
  CentroidResult box{sumX / sum, sumY / sum, static_cast<std::int32_t>(sum), 0.0};
  if (boxSize < 1) {
    const StarPosition plus = PlusEstimate(frame, bx, by);
    box.x = plus.found ? plus.x : bx;
    box.y = plus.found ? plus.y : by;
  }
  BoxCentroid outcome{count, false};
  if (boxSize > 0) {
    // The fit starts from the box centroid and the raw peak. If it fails, the centroid stays; if
    // it succeeds, the flux changes from the box sum to the amplitude times 100.
    if (const auto fitted = FitGaussianPsf(box, frame, boxSize, peak)) {
      box = *fitted;
      outcome.fitted = true;
    }
  }
  result = box;
  // The mean, the cross estimate and the fit all work in pixel index units, so the half pixel is
  // added once, here.
  result.x += 0.5;
  result.y += 0.5;
  return outcome;
}

std::optional<CentroidResult> FitGaussianPsf(const CentroidResult& start, const PixelFrame& frame,
                                             std::int32_t boxSize, std::int32_t peak) {
  // The upper limit protects the fixed arrays of the fit, and a frame smaller than the box could
  // not hold it.
  if (boxSize < 1 || boxSize > kMaxPsfBox || frame.width < boxSize || frame.height < boxSize)
    return std::nullopt;
  // The background may start at zero and the amplitude at the raw peak because the model is linear
  // in both, so the first steps can correct them.
  PsfModel model{0.0, static_cast<double>(peak), start.x, start.y, 2.0};
  for (std::int32_t i = 0; i < kPsfIterations; ++i)
    if (!PsfStep(frame, boxSize, model)) return std::nullopt;
  const double flux = model.amplitude * 100.0;
  // Converting a value outside the integer range is undefined, so amplitudes from about 21.4
  // million are refused. The negated form refuses NaN as well.
  if (!(std::fabs(flux) < std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  return CentroidResult{model.x0, model.y0, static_cast<std::int32_t>(flux), model.sigma};
}

IntegerPosition FindStarCentroid(const PixelFrame& frame, std::int32_t x, std::int32_t y) {
  const BrightestPixel bright = FindBrightestPixel(frame, 1, x, y);
  const StarPosition coarse = Centroid5x5(frame, bright.x, bright.y);
  CentroidResult box;
  double cx = coarse.x, cy = coarse.y;
  // Truncating drops the half pixel: 10.5 becomes index 10, the middle of the box. Without a fit
  // the 5x5 position is kept, not the box mean.
  if (CentroidInBox(frame, static_cast<std::int32_t>(coarse.x), static_cast<std::int32_t>(coarse.y),
                    box, 7)
          .fitted) {
    cx = box.x;
    cy = box.y;
  }
  return {static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)};
}

double NeighbourhoodScore(const PixelFrame& frame, double background, std::int32_t x,
                          std::int32_t y) {
  double score = 0.0;
  for (std::int32_t dy = -3; dy <= 3; ++dy)
    for (std::int32_t dx = -3; dx <= 3; ++dx) {
      // The centre is left out because its distance of zero would divide by zero, and pixels off
      // the frame add nothing.
      if ((dx == 0 && dy == 0) || !frame.Contains(x + dx, y + dy)) continue;
      score += Excess(frame.At(x + dx, y + dy), background) / std::sqrt(dx * dx + dy * dy);
    }
  return score;
}

StarPosition FindStarCentroidAboveBackground(const PixelFrame& frame, double background,
                                             std::int32_t radius, std::int32_t x, std::int32_t y) {
  const BrightestPixel bright = FindBrightestPixel(frame, radius, x, y);
  const double v = bright.value;
  // A peak of at most twice the background is too weak for the half-height walk, so the plain
  // centroid around it is used.
  if (v <= 2.0 * background) return Centroid5x5(frame, bright.x, bright.y);
  const IntegerPosition peak{bright.x, bright.y};
  const auto half = static_cast<std::uint16_t>(static_cast<std::int32_t>((v - background) * 0.5));
  // The four walks run only along the peak's row and column, and together they bound the rectangle
  // in which candidates are accepted.
  const std::int32_t top = WalkExtent(frame, background, half, peak, 0, -1).y;
  const std::int32_t bottom = WalkExtent(frame, background, half, peak, 0, 1).y;
  const std::int32_t left = WalkExtent(frame, background, half, peak, -1, 0).x;
  const std::int32_t right = WalkExtent(frame, background, half, peak, 1, 0).x;
  // Near-equal pixels compete with the peak: for an excess of 1000 the threshold is 980, so a
  // neighbour of 995 is a candidate.
  const auto thr = static_cast<std::uint16_t>(static_cast<std::int32_t>((v - background) * 0.98));
  std::optional<IntegerPosition> best;
  double bestScore = 0.0;
  for (std::int32_t px = peak.x - 3; px <= peak.x + 3; ++px)
    for (std::int32_t py = peak.y - 3; py <= peak.y + 3; ++py) {
      if (!frame.Contains(px, py) || px < left || px > right || py < top || py > bottom) continue;
      if (Excess(frame.At(px, py), background) <= thr) continue;
      const double score = NeighbourhoodScore(frame, background, px, py);
      // The first candidate is taken even with a score of zero. On equal scores the earlier one
      // stays, going column by column.
      if (!best || score > bestScore) {
        best = IntegerPosition{px, py};
        bestScore = score;
      }
    }
  // Truncation can rule out the peak itself: value 2 over background 0.5 has excess 1 and
  // threshold 1, and nothing exceeds it. The caller's position then comes back without the half
  // pixel.
  if (!best) return {static_cast<double>(x), static_cast<double>(y), false};
  return Centroid5x5(frame, best->x, best->y);
}
