// The row loops widen 16-bit pixels, which the cheapest vectoriser model of -O2 refuses.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
// Sums keep their single-precision steps, as in the device kernel.
#pragma GCC optimize("fp-contract=off")
#endif

#include "compute/abv_spread_rows.h"

#include "compute/abv_spread_block_avx2.h"
#include "compute/next_set_byte.h"
#include "compute/quotient_rows.h"

#include <algorithm>
#include <cstdlib>

using stack::RowSample;
using u16 = std::uint16_t;
using i32 = std::int32_t;

namespace {

// A frame's value where it is not taken: it sorts after every taken value, so that the taken
// ones come first down a sorted column.
constexpr u16 kNotTaken = 65535;
constexpr i32 kMaxStep = 2;
constexpr i32 kBlock = AbvSpreadRows::kBlock;

using Planes = AbvSpreadPlanes;
static_assert(kBlock == 16, "the vector unit's block");

// (frame - median) / spread at n positions.
[[gnu::always_inline]] inline void Quotients(const u16* __restrict r, const u16* __restrict m,
                                             const u16* __restrict s, i32 n, float* __restrict q) {
  for (i32 i = 0; i < n; ++i)
    q[i] = static_cast<float>(static_cast<i32>(r[i]) - static_cast<i32>(m[i])) /
           static_cast<float>(s[i]);
}

// 100 x the bilinear weighting of the quotients at sample columns a (q00, q10) and a1 (q01,
// q11) of rows b and b1, saturated; kNotTaken where the raw value r at a is 1 or less.
[[gnu::always_inline]] inline void WeightedValues(const float* q00, const float* q01,
                                                  const float* q10, const float* q11,
                                                  const u16* __restrict r, const RowSample& s,
                                                  i32 n, u16* __restrict values,
                                                  std::uint8_t* __restrict taken) {
  const float wA = s.wA, wB = s.wB, wC = s.wC, wD = s.wD;
  for (i32 i = 0; i < n; ++i) {
    const float v = 100.0f * (wA * q01[i] + wB * q00[i] + wC * q10[i] + wD * q11[i]);
    const u16 saturated = !(v > 0.0f) ? u16{0} : v >= 65535.0f ? u16{65535} : static_cast<u16>(v);
    const bool takes = r[i] > 1;
    values[i] = takes ? saturated : kNotTaken;
    taken[i] += takes;
  }
}

// One frame's values for columns x0 to x1 at values[x - x0]; kNotTaken where the sample column
// is not inner.
[[gnu::always_inline]] inline void FrameValues(const RowSample& s, const Planes& p, i32 x0, i32 x1,
                                               u16* values, std::uint8_t* taken,
                                               float (&q)[2][kBlock + 2 * kMaxStep]) {
  std::fill(values, values + kBlock, kNotTaken);
  const i32 from = std::max(x0, 2 - s.dx0), to = std::min(x1, p.w - 3 - s.dx0);
  if (from > to) return;
  const i32 step = s.dx1 - s.dx0, left = std::min(step, 0);
  const i32 n = to - from + 1, c = from + s.dx0 + left, length = n + std::abs(step);
  const std::int64_t at0 = static_cast<std::int64_t>(s.b0) * p.w + c;
  Quotients(s.r0 + c, p.median + at0, p.spread + at0, length, q[0]);
  const float* row1 = q[0];
  if (s.b1 != s.b0) {
    const std::int64_t at1 = static_cast<std::int64_t>(s.b1) * p.w + c;
    Quotients(s.r1 + c, p.median + at1, p.spread + at1, length, q[1]);
    row1 = q[1];
  }
  const float* q00 = q[0] - left;
  const float* q10 = row1 - left;
  WeightedValues(q00, q00 + step, q10, q10 + step, s.r0 + from + s.dx0, s, n, values + (from - x0),
                 taken + (from - x0));
}

// A whole block's quotient rows of frame s: q[0] for row b, q[1] for row b1, columns c to
// c + kBlock.
[[gnu::always_inline]] inline void WholeBlockQuotients(const RowSample& s, const Planes& p, i32 x0,
                                                       float (&q)[2][kBlock + 2 * kMaxStep]) {
  const i32 c = x0 + s.dx0;
  const std::int64_t at0 = static_cast<std::int64_t>(s.b0) * p.w + c;
  Quotients(s.r0 + c, p.median + at0, p.spread + at0, kBlock + 1, q[0]);
  if (s.b1 == s.b0) return;
  const std::int64_t at1 = static_cast<std::int64_t>(s.b1) * p.w + c;
  Quotients(s.r1 + c, p.median + at1, p.spread + at1, kBlock + 1, q[1]);
}

// FrameValues for a whole block from its quotient rows, at a width the compiler knows.
[[gnu::always_inline]] inline void WholeBlockValues(const RowSample& s, i32 x0,
                                                    const float (&q)[2][kBlock + 2 * kMaxStep],
                                                    u16* values, std::uint8_t* taken) {
  const float* row1 = s.b1 == s.b0 ? q[0] : q[1];
  WeightedValues(q[0], q[0] + 1, row1, row1 + 1, s.r0 + x0 + s.dx0, s, kBlock, values, taken);
}

// Every frame's values for columns x0 to x1 (at most kBlock of them) at values[k * kBlock + x -
// x0], and the frames taken per column at taken[x - x0]. Columns past x1 may hold values too.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void ChunkValues(
    std::span<const RowSample> rows, const Planes& p, i32 x0, i32 x1, u16* values,
    std::uint8_t* taken) {
  std::fill(taken, taken + kBlock, std::uint8_t{0});
  // All quotient rows first: the values read them one column over, which a load just after
  // the stores would wait for.
  float q[AbvSpreadRows::kMaxFrames][2][kBlock + 2 * kMaxStep];
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (WholeBlock(rows[k], p.w, x0)) WholeBlockQuotients(rows[k], p, x0, q[k]);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (WholeBlock(rows[k], p.w, x0))
      WholeBlockValues(rows[k], x0, q[k], values + k * kBlock, taken);
    else
      FrameValues(rows[k], p, x0, x1, values + k * kBlock, taken, q[k]);
  }
}

// ChunkValues with the vector unit: the whole-block frames in registers, the others as there.
void VectorChunkValues(std::span<const RowSample> rows, const Planes& p, i32 x0, i32 x1,
                       u16* values, std::uint8_t* taken) {
  std::fill(taken, taken + kBlock, std::uint8_t{0});
  WholeBlockValuesAvx2(rows, p, x0, x1 - x0 < kBlock / 2, values, taken);
  float q[2][kBlock + 2 * kMaxStep];
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (!WholeBlock(rows[k], p.w, x0))
      FrameValues(rows[k], p, x0, x1, values + k * kBlock, taken, q);
}

}  // namespace

AbvSpreadRows::AbvSpreadRows(const u16* median, const u16* spread, i32 w)
    : median_(median),
      spread_(spread),
      w_(w),
      network_(kMaxComparators),
      values_(static_cast<std::size_t>(kBlock) * kMaxFrames),
      column_(kMaxFrames),
      vectorUnit_(HasBlockVectorUnit()),
      quotientRows_(kMaxFrames) {}

namespace {

// The block from x0 reaches its last passing column x1 (at most kBlock - 1 on); returns the
// next block's first column.
i32 BlockEnd(const std::uint8_t* pass, i32 x0, i32 last, i32& x1) {
  const i32 end = std::min(last, x0 + kBlock - 1);
  x1 = end;
  while (!pass[x1]) --x1;
  return NextSetByte(pass, end + 1, last);
}

}  // namespace

bool AbvSpreadRows::operator()(std::span<const RowSample> rows, i32 first, i32 last,
                               const std::uint8_t* pass, u16* out) {
  if (!Takes(rows, first, last)) return false;
  shared_ = Shares(first, last, pass);
  if (shared_) FetchQuotientRows(rows);
  // Two blocks of at most half a block's columns share one.
  const bool pairs = vectorUnit_ && static_cast<int>(rows.size()) <= kMaxNetworkInputs;
  for (i32 x0 = NextSetByte(pass, first, last); x0 <= last;) {
    i32 x1 = 0, xb1 = 0;
    const i32 next = BlockEnd(pass, x0, last, x1);
    if (pairs && x1 - x0 < kBlock / 2 && next <= last) {
      const i32 after = BlockEnd(pass, next, last, xb1);
      if (xb1 - next < kBlock / 2) {
        PairBlock(rows, x0, x1, next, xb1, pass, out);
        x0 = after;
        continue;
      }
    }
    Block(rows, x0, x1, pass, out);
    x0 = next;
  }
  return true;
}

// Every line from the first passing column to the last: the motions that take turns on these
// rows read between the blocks of this one.
void AbvSpreadRows::Prefetch(std::span<const RowSample> rows, i32 first, i32 last,
                             const std::uint8_t* pass) const {
  if (!Takes(rows, first, last) || Shares(first, last, pass)) return;
  first = NextSetByte(pass, first, last);
  while (last >= first && !pass[last]) --last;
  if (first > last) return;
  constexpr i32 kLine = 64 / sizeof(u16);
  for (const RowSample& s : rows) {
    const bool lower = s.b1 > s.b0;
    const u16* r = lower ? s.r1 : s.r0;
    const std::int64_t row = static_cast<std::int64_t>(lower ? s.b1 : s.b0) * w_;
    const i32 from = std::clamp(first + s.dx0, 0, w_ - 1);
    const i32 to = std::clamp(last + s.dx0 + kBlock, 0, w_ - 1);
    for (i32 c = from; c <= to + kLine - 1; c += kLine) {
      const i32 at = std::min(c, to);
      __builtin_prefetch(r + at);
      __builtin_prefetch(median_ + row + at);
      __builtin_prefetch(spread_ + row + at);
    }
  }
}

// Every frame with an inner sample column samples within kMaxStep of it, so the reads stay in
// the frame.
bool AbvSpreadRows::Takes(std::span<const RowSample> rows, i32 first, i32 last) const {
  if (rows.size() > kMaxFrames) return false;
  return std::all_of(rows.begin(), rows.end(), [&](const RowSample& s) {
    const bool near = std::abs(s.dx1 - s.dx0) <= kMaxStep && std::abs(s.b1 - s.b0) <= kMaxStep;
    return near || std::max(first, 2 - s.dx0) > std::min(last, w_ - 3 - s.dx0);
  });
}

// A shared row costs a whole row of quotients per frame, which the group's motions repay once a
// fifth of the columns pass.
bool AbvSpreadRows::Shares(i32 first, i32 last, const std::uint8_t* pass) const {
  if (!quotients_ || !vectorUnit_ || first > last || w_ > kMaxSharedWidth) return false;
  return 5 * CountSetBytes(pass, first, last) > last - first + 1;
}

void AbvSpreadRows::FetchQuotientRows(std::span<const RowSample> rows) {
  unitSteps_ = true;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const RowSample& s = rows[k];
    unitSteps_ &= s.dx1 == s.dx0 + 1;
    if (s.dx1 != s.dx0 + 1) continue;
    // A frame whose second row lies further has no inner column here (Takes): its values are
    // never used, and the row there may lie outside the frame.
    const float* q0 = quotients_->Row(s.frame, s.r0, s.b0);
    const bool near = std::abs(s.b1 - s.b0) <= kMaxStep;
    quotientRows_[k] = {q0, near ? quotients_->Row(s.frame, s.r1, s.b1) : q0};
  }
}

void AbvSpreadRows::BlockValues(std::span<const RowSample> rows, i32 x0, i32 x1) {
  const Planes planes{median_, spread_, w_};
  if (!vectorUnit_) {
    ChunkValues(rows, planes, x0, x1, values_.data(), taken_);
    return;
  }
  if (!shared_) {
    VectorChunkValues(rows, planes, x0, x1, values_.data(), taken_);
    return;
  }
  std::fill(taken_, taken_ + kBlock, std::uint8_t{0});
  CachedBlockValuesAvx2(rows, quotientRows_.data(), w_, x0, x1 - x0 < kBlock / 2, values_.data(),
                        taken_);
  if (unitSteps_) return;
  float q[2][kBlock + 2 * kMaxStep];
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (rows[k].dx1 != rows[k].dx0 + 1)
      FrameValues(rows[k], planes, x0, x1, values_.data() + k * kBlock, taken_, q);
}

void AbvSpreadRows::Block(std::span<const RowSample> rows, i32 x0, i32 x1, const std::uint8_t* pass,
                          u16* out) {
  BlockValues(rows, x0, x1);
  Medians(static_cast<int>(rows.size()), x0, x1, pass, out);
}

void AbvSpreadRows::PairBlock(std::span<const RowSample> rows, i32 xa, i32 xa1, i32 xb, i32 xb1,
                              const std::uint8_t* pass, u16* out) {
  constexpr i32 kHalf = kBlock / 2;
  const Planes planes{median_, spread_, w_};
  std::fill(taken_, taken_ + kBlock, std::uint8_t{0});
  if (shared_)
    CachedPairValuesAvx2(rows, quotientRows_.data(), w_, xa, xb, values_.data(), taken_);
  else
    HalfPairValuesAvx2(rows, planes, xa, xb, values_.data(), taken_);
  float q[2][kBlock + 2 * kMaxStep];
  u16 half[kBlock];
  std::uint8_t halfTaken[kBlock];
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const RowSample& s = rows[k];
    if (shared_ ? s.dx1 == s.dx0 + 1 : WholeBlock(s, w_, xa) && WholeBlock(s, w_, xb)) continue;
    u16* values = values_.data() + k * kBlock;
    FrameValues(rows[k], planes, xa, xa1, values, taken_, q);
    std::fill(halfTaken, halfTaken + kBlock, std::uint8_t{0});
    FrameValues(rows[k], planes, xb, xb1, half, halfTaken, q);
    std::copy(half, half + kHalf, values + kHalf);
    for (i32 i = 0; i < kHalf; ++i) taken_[kHalf + i] += halfTaken[i];
  }
  SortNetwork(static_cast<int>(rows.size()));
  NetworkMedians(xa, xa1, 0, pass, out);
  NetworkMedians(xb, xb1, kHalf, pass, out);
}

void AbvSpreadRows::SortNetwork(int frames) {
  if (frames != networkInputs_) {
    comparators_ = BuildSortingNetwork(frames, network_.first(kMaxComparators));
    networkInputs_ = frames;
  }
  SortColumns(frames, network_.first(comparators_), values_.data());
}

// The median of column x is its taken values' element of rank taken / 2 (0 when none is).
void AbvSpreadRows::NetworkMedians(i32 x0, i32 x1, int lane0, const std::uint8_t* pass, u16* out) {
  const u16* values = values_.data();
  // A whole block of passing columns with as many frames taken in each: one row of the sorted
  // block.
  if (x1 - x0 == kBlock - 1 && lane0 == 0 && taken_[0] > 0) {
    bool uniform = true;
    for (i32 i = 0; i < kBlock; ++i) uniform &= (pass[x0 + i] != 0) & (taken_[i] == taken_[0]);
    if (uniform) {
      std::copy_n(values + (taken_[0] / 2) * kBlock, kBlock, out + x0);
      return;
    }
  }
  for (i32 x = x0; x <= x1; ++x) {
    const i32 i = lane0 + x - x0;
    if (pass[x] && taken_[i]) out[x] = values[(taken_[i] / 2) * kBlock + i];
  }
}

void AbvSpreadRows::Medians(int frames, i32 x0, i32 x1, const std::uint8_t* pass, u16* out) {
  if (frames <= kMaxNetworkInputs) {
    SortNetwork(frames);
    NetworkMedians(x0, x1, 0, pass, out);
    return;
  }
  const u16* values = values_.data();
  for (i32 x = x0; x <= x1; ++x) {
    const i32 i = x - x0;
    if (!pass[x] || !taken_[i]) continue;
    for (int k = 0; k < frames; ++k) column_[k] = values[k * kBlock + i];
    out[x] = stack::SelectRank(column_.data(), frames, taken_[i] / 2);
  }
}
