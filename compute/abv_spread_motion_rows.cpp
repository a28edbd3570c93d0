// Sums keep their single-precision steps, as in the device kernel.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif

#include "compute/abv_spread_motion_rows.h"

#include <algorithm>

#include "compute/region_row.h"

using namespace stack;

namespace {

using u16 = std::uint16_t;
using i32 = std::int32_t;

}  // namespace

AbvSpreadMotionRows::AbvSpreadMotionRows(const AbvSpreadInput& in, const Motion& motion,
                                         const u16* counts, u16* out)
    : AbvSpreadMotionRows(in, motion, ImageRows<const u16>{counts, in.frames.w},
                          ImageRows<u16>{out, in.frames.w}) {}

// The input is held by reference, so it must outlive this object, while the motion is copied.
// Output is limited to columns 11 to w - 12, a range that is empty below a width of 23.
AbvSpreadMotionRows::AbvSpreadMotionRows(const AbvSpreadInput& in, const Motion& motion,
                                         const ImageRows<const u16>& counts,
                                         const ImageRows<u16>& out)
    : in_(in),
      motion_(motion),
      counts_(counts),
      out_(out),
      first_(11),
      last_(in.frames.w - 12),
      dense_(in.median, in.spread, in.frames.w),
      scratch_(in.frames.count),
      colMax_(in.frames.w),
      rows_{SetUp(in.frames.count, in.frames.w), SetUp(in.frames.count, in.frames.w)} {}

bool AbvSpreadMotionRows::Inside(i32 y) const {
  return y > 10 && y < in_.frames.h - 11 && first_ <= last_;
}

// Both set-ups share colMax_ as working space, so only pass, samples, n and y carry over to the
// later Row call. Setting y marks the slot as holding that row.
void AbvSpreadMotionRows::Prepare(SetUp& row, i32 y) {
  const Frames& f = in_.frames;
  RegionRow(counts_, y, first_, last_, in_.regionMode, f.count / 2, colMax_.first(f.w),
            row.pass.first(f.w));
  row.n = PrepareRow(f, motion_, in_.mask, y, row.samples.first(f.count));
  row.y = y;
}

void AbvSpreadMotionRows::Row(i32 y) {
  u16* o = out_.Row(y);
  // Columns that do not pass, or where no frame is taken, are skipped by the dense path and keep
  // this zero.
  std::fill(o, o + in_.frames.w, u16{0});
  if (!Inside(y)) return;
  // With ascending calls the other slot already holds y: Row(20) leaves 21 there, so Row(21) only
  // switches slots and then sets up 22 over row 20.
  if (rows_[1 - current_].y == y) current_ = 1 - current_;
  SetUp& row = rows_[current_];
  if (row.y != y) Prepare(row, y);
  if (SetUp& next = rows_[1 - current_]; Inside(y + 1)) {
    Prepare(next, y + 1);
    dense_.Prefetch(next.samples.first(next.n), first_, last_, next.pass.data());
  }
  // The dense path refuses before writing any output, when there are too many frames or a frame's
  // samples step too far, so the slower path starts from the zeroed row.
  if (!dense_(row.samples.first(row.n), first_, last_, row.pass.data(), o)) PixelByPixel(row, o);
}

// The median over the frames whose raw value at the sample position is above 1 of 100 x the
// bilinear sample of (frame - median) / spread.
void AbvSpreadMotionRows::PixelByPixel(SetUp& row, u16* o) {
  const i32 w = in_.frames.w;
  const auto quotient = [&](const RowSample& s, int r, i32 c) {
    // r0 and r1 are indexed by column alone, but median and spread from the image start, hence the
    // 64-bit row offset.
    const std::int64_t at = static_cast<std::int64_t>(r ? s.b1 : s.b0) * w + c;
    return static_cast<float>(static_cast<i32>((r ? s.r1 : s.r0)[c]) -
                              static_cast<i32>(in_.median[at])) /
           static_cast<float>(in_.spread[at]);
  };
  for (i32 x = first_; x <= last_; ++x) {
    if (!row.pass[x]) continue;
    int taken = 0;
    for (int i = 0; i < row.n; ++i) {
      const RowSample& s = row.samples[i];
      const i32 a = x + s.dx0;
      // The column test comes first because a may lie outside the row.
      if (!InnerColumn(a, w) || s.r0[a] <= 1) continue;
      scratch_[taken++] =
          Saturate(100.0f * Sample(s, x, [&](int r, i32 c) { return quotient(s, r, c); }));
    }
    o[x] = Median(scratch_.data(), taken);
  }
}
