#include "tracker/motion_group_rows.h"

#include <algorithm>

#include "compute/motion_arrays.h"

namespace {

using i32 = std::int32_t;
using u16 = std::uint16_t;

// Op 5's row y reads count rows y - 2 to y + 3 (it sets up row y + 1 too), the detector's row y
// above-background rows y - 9 to y + 7 and count row y: at step s the counts make row s, op 5
// row s - 3 and the detector row s - 10.
constexpr i32 kAboveLag = 3, kDetectorLag = kAboveLag + 7;
constexpr i32 kCountRing = 16, kAboveRing = 32;

}  // namespace

MotionGroupRows::MotionGroupRows(i32 width, i32 height)
    : w_(width),
      h_(height),
      counts_(kMaxMotions * kCountRing * static_cast<std::size_t>(width)),
      above_(kMaxMotions * kAboveRing * static_cast<std::size_t>(width)),
      marks_(static_cast<std::size_t>(width)),
      hits_(static_cast<std::size_t>(width)) {}

void MotionGroupRows::Run(const MotionGroupInput& in, std::span<const MotionArrays* const> motions,
                          DetectorRowSink& sink) {
  const std::size_t n = std::min(motions.size(), kMaxMotions);
  const std::int32_t frames = in.above.frames.count;
  if (!quotients_ || quotients_->Frames() != frames) quotients_.emplace(frames, w_);
  quotients_->Reset(in.above.median, in.above.spread);
  for (std::size_t j = 0; j < n; ++j) {
    const MotionArrays& m = *motions[j];
    const stack::Motion motion(m.x0.data(), m.x1.data(), m.wx0.data(), m.wx1.data(), m.y0.data(),
                               m.y1.data(), m.wy0.data(), m.wy1.data());
    rows_[j].emplace(in.above, motion,
                     ImageRows<const u16>{counts_.data() + j * kCountRing * w_, w_, kCountRing - 1},
                     ImageRows<u16>{above_.data() + j * kAboveRing * w_, w_, kAboveRing - 1});
    rows_[j]->ShareQuotientRows(&*quotients_);
  }
  for (i32 s = 0; s < h_ + kDetectorLag; ++s)
    for (std::size_t j = 0; j < n; ++j) Step(in, j, *motions[j], s, sink);
}

void MotionGroupRows::Step(const MotionGroupInput& in, std::size_t j, const MotionArrays& m, i32 s,
                           DetectorRowSink& sink) {
  const ImageRows<u16> counts{counts_.data() + j * kCountRing * w_, w_, kCountRing - 1};
  if (s < h_) {
    const CountFrames frames{in.above.frames.base, in.above.frames.count, m.x0, m.y0};
    CountRowOverLimits(*in.limits, frames, s, counts.Row(s));
  }
  if (const i32 y = s - kAboveLag; y >= 0 && y < h_) rows_[j]->Row(y);
  const i32 y = s - kDetectorLag;
  if (y < 0 || y >= h_) return;
  const AbvDetectorRows detector{
      ImageRows<const u16>{above_.data() + j * kAboveRing * w_, w_, kAboveRing - 1},
      ImageRows<const u16>{counts.data, w_, counts.mask}, h_, in.threshold,
      in.above.frames.count / 2};
  const i32 found = DetectorAbvRow(detector, y, marks_, hits_);
  if (found > 0) sink.Hits(j, y, std::span<const DetectorHit>(hits_.data(), found));
}
