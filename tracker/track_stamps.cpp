#include "tracker/track_stamps.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astrometry/star_centroids.h"
#include "astrometry/trail_fit.h"
#include "compute/compute_stack_shifts.h"
#include "compute/quick_select.h"
#include "imagemodel/img_frame.h"
#include "improc/list_statistics.h"
#include "tracker/sky_aligned_window.h"
#include "tracker/sky_following_shifts.h"
#include "tracker/track_position_at_image.h"

namespace {

// The set's frames and, for the normalised form, its median and spread stacks. A window of the
// frames lies at origin on the frames' grid, each frame in it moved by its step.
struct StackSource {
  std::span<const FrameSlot> slots{};
  std::int32_t width = 0, height = 0;
  std::span<const std::uint16_t> median{}, spread{};
  PixelStep origin{};
  std::span<const PixelStep> steps{};
  std::int32_t frameWidth = 0, frameHeight = 0;  // 0: the source's own
};

struct Tap {
  std::int32_t x, y;
  float weight;
};

std::size_t At(const StackSource& s, std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
         static_cast<std::size_t>(x);
}

// Whether frame f's sample at source pixel (x, y) keeps off the frame's outer two pixels, and
// its taps within the source.
bool Usable(const StackSource& s, std::size_t f, std::int32_t x, std::int32_t y) {
  const PixelStep step = f < s.steps.size() ? s.steps[f] : PixelStep{};
  const std::int32_t fx = x + s.origin.x + step.x, fy = y + s.origin.y + step.y;
  const std::int32_t w = s.frameWidth > 0 ? s.frameWidth : s.width;
  const std::int32_t h = s.frameHeight > 0 ? s.frameHeight : s.height;
  return x >= 0 && x + 1 < s.width && y >= 0 && y + 1 < s.height && fx > 1 && fx < w - 2 &&
         fy > 1 && fy < h - 2;
}

std::array<Tap, 4> TapsOf(const MotionArrays& m, std::size_t f, std::int32_t x, std::int32_t y) {
  return {{{x + m.x0[f], y + m.y0[f], m.wx0[f] * m.wy0[f]},
           {x + m.x1[f], y + m.y0[f], m.wx1[f] * m.wy0[f]},
           {x + m.x0[f], y + m.y1[f], m.wx0[f] * m.wy1[f]},
           {x + m.x1[f], y + m.y1[f], m.wx1[f] * m.wy1[f]}}};
}

// Frame f's sample at stamp origin offset (x, y), or nothing when it is unusable.
std::optional<std::uint16_t> Sample(const StackSource& s, const MotionArrays& m, std::size_t f,
                                    std::int32_t x, std::int32_t y, bool normalised) {
  const std::int32_t sx = x + m.x0[f], sy = y + m.y0[f];
  if (!Usable(s, f, sx, sy)) return std::nullopt;
  const std::uint16_t* pixels = s.slots[f].pixels;
  if (pixels[At(s, sx, sy)] <= 1) return std::nullopt;
  double sum = 0.0;
  for (const Tap& t : TapsOf(m, f, x, y)) {
    if (t.weight == 0.0f) continue;
    const std::size_t k = At(s, t.x, t.y);
    const double v = pixels[k];
    sum += normalised ? (v - s.median[k]) / std::max<double>(s.spread[k], 1.0) * t.weight * 100.0
                      : v * t.weight;
  }
  return static_cast<std::uint16_t>(std::clamp(sum, 0.0, 65535.0));
}

// The stamp's pixels from the source, whose pixel (x, y) the stamp's centre shows.
void StackInto(TrackStamp& stamp, const StackSource& s, const MotionArrays& m, ItemRange range,
               std::int32_t radius, bool normalised, std::int32_t x, std::int32_t y) {
  const std::int32_t side = 2 * radius + 1;
  std::vector<std::uint16_t> samples;
  for (std::int32_t d = 0; d < side; ++d)
    for (std::int32_t c = 0; c < side; ++c) {
      samples.clear();
      for (std::int32_t f = range.first; f <= range.last; ++f)
        if (auto v = Sample(s, m, static_cast<std::size_t>(f), x + c - radius, y + d - radius,
                            normalised))
          samples.push_back(*v);
      stamp.pixels[static_cast<std::size_t>(d * side + c)] =
          samples.empty()
              ? 0
              : QuickSelectUShort(samples, static_cast<std::uint32_t>(samples.size() / 2));
    }
}

std::vector<std::int32_t> RangeMask(std::int32_t count, ItemRange range) {
  std::vector<std::int32_t> mask(static_cast<std::size_t>(count), 0);
  for (std::int32_t f = std::max(range.first, 0); f <= range.last && f < count; ++f)
    mask[static_cast<std::size_t>(f)] = 1;
  return mask;
}

// Median of the values above 1; the mean of two, 0 of none.
double MedianAboveOne(std::vector<double>& values) {
  std::erase_if(values, [](double v) { return v <= 1.0; });
  return QuantileOfList(values, 0.5);
}

double StampContrast(const PixelFrame& stamp, StampPoint at) {
  const auto cx = static_cast<std::int32_t>(std::lround(at.x)),
             cy = static_cast<std::int32_t>(std::lround(at.y));
  std::vector<double> block, border;
  for (std::int32_t y = cy - 3; y <= cy + 3; ++y)
    for (std::int32_t x = cx - 3; x <= cx + 3; ++x)
      if (stamp.Contains(x, y)) block.push_back(stamp.At(x, y));
  for (std::int32_t y = 0; y < stamp.height; ++y)
    for (std::int32_t x = 0; x < stamp.width; ++x)
      if ((x == 0 || y == 0 || x == stamp.width - 1 || y == stamp.height - 1) && stamp.At(x, y) > 1)
        border.push_back(stamp.At(x, y));
  const double f = MedianAboveOne(block);
  const double o = QuantileOfList(border, 0.75), t = QuantileOfList(border, 0.25);
  return o > t ? (f - t) / (o - t) : f - t;
}

// Beyond the taps of the stamp's samples: the sample test keeps off the source's outer two
// pixels, and the spread stack off its outermost one.
constexpr std::int32_t kWindowMargin = 3;
// A stepped window's samples move by up to a pixel from their shifts' taps, and a part's stamp
// lies up to a pixel off the stamp of all frames.
constexpr std::int32_t kStepSlack = 2;

// Where the samples of the range's frames for a stamp centred on (x, y) fall, with the margin.
PixelBox SampledBox(std::int32_t x, std::int32_t y, const MotionArrays& m, ItemRange range,
                    std::int32_t radius, std::int32_t margin) {
  std::int32_t dx0 = 0, dx1 = 0, dy0 = 0, dy1 = 0;
  bool any = false;
  for (std::int32_t f = range.first; f <= range.last; ++f) {
    const auto k = static_cast<std::size_t>(f);
    if (m.x0[k] == MotionArrays::kExcludedPosition) continue;
    dx0 = any ? std::min(dx0, m.x0[k]) : m.x0[k];
    dx1 = any ? std::max(dx1, m.x1[k]) : m.x1[k];
    dy0 = any ? std::min(dy0, m.y0[k]) : m.y0[k];
    dy1 = any ? std::max(dy1, m.y1[k]) : m.y1[k];
    any = true;
  }
  if (!any) return {};
  return {x - radius + dx0 - margin, y - radius + dy0 - margin, x + radius + dx1 + margin + 1,
          y + radius + dy1 + margin + 1};
}

// The normalised form on a set whose frames drift: the frames around the stamp resampled onto
// the first frame's grid along the sky, with median and spread stacks of their own, and stacked
// along the track there. The set's stacks hold each star at every place the frames put it.
void StackNormalisedOnSky(TrackStamp& stamp, std::span<const FrameSlot> slots, std::int32_t width,
                          std::int32_t height, const MotionArrays& m, ItemRange range,
                          std::int32_t radius, std::span<const WCSSolution> solutions) {
  const SkyAlignedWindow window =
      AlignSkyWindow({slots, solutions, 0, width, height,
                      SampledBox(stamp.x, stamp.y, m, range, radius, kWindowMargin)});
  if (window.slots.empty()) return;
  const std::vector<std::uint16_t> median = WindowMedian(window), spread = WindowSpread(window);
  const StackSource source{.slots = window.slots,
                           .width = window.box.Width(),
                           .height = window.box.Height(),
                           .median = median,
                           .spread = spread};
  StackInto(stamp, source, m, range, radius, true, stamp.x - window.box.x0,
            stamp.y - window.box.y0);
}

// A part's frames, the place of its stamp and the shifts of its frames along the track.
struct PartPlace {
  ItemRange range;
  FramePixel centre;
  std::int32_t count = 0;  // frames the shifts cover
};

PartPlace PlacePart(std::int32_t referenceTimeMode, ImgFrame& first, const TrackRecord& track,
                    MotionArrays& shifts, std::int32_t part, std::int32_t parts) {
  const std::span<const FrameSlot> slots = first.frameSlots();
  const auto count = static_cast<std::int32_t>(std::min(slots.size(), shifts.x0.size()));
  const ItemRange range = SplitRange(count, part, parts);
  ComputeStackShifts({track.RateX, track.RateY, track.RateXEnd, track.RateYEnd}, shifts,
                     RangeMask(count, range), referenceTimeMode, slots, count);
  return {range,
          GetTrackPositionAtImage(track, slots, range.first, range.first,
                                  std::max(range.first, range.last)),
          count};
}

// Clears the slot's stamp and places it.
TrackStamp& ClearedStamp(TrackStampSet& stamps, std::int32_t slot, const PartPlace& place,
                         const ImgFrame& first) {
  TrackStamp& stamp = stamps.stamps[static_cast<std::size_t>(slot)];
  std::fill(stamp.pixels.begin(), stamp.pixels.end(), std::uint16_t{0});
  stamp.x = place.centre.x;
  stamp.y = place.centre.y;
  stamp.valid = PixelFrame{{}, first.width(), first.height()}.Contains(stamp.x, stamp.y);
  return stamp;
}

bool Drifting(std::span<const WCSSolution> solutions, std::int32_t count) {
  return !solutions.empty() && solutions.size() >= static_cast<std::size_t>(count) &&
         SolutionsDiffer(solutions, solutions.front());
}

// The set's frames with its median and spread stacks (the stamp set's own when it holds them);
// no stacks when they cannot be had.
StackSource SetSource(ImgFrame& first, const TrackStampSet& stamps) {
  StackSource source{.slots = first.frameSlots(), .width = first.width(), .height = first.height()};
  source.median = stamps.median.empty() ? first.GetMedianStack() : stamps.median;
  source.spread = stamps.spread.empty() ? first.GetSpreadStack() : stamps.spread;
  const auto pixels = static_cast<std::size_t>(source.width) * source.height;
  if (source.median.size() < pixels || source.spread.size() < pixels) source.median = {};
  return source;
}

// What the normalised stamps of a track on a drifting set read: each frame's own pixels at the
// whole-pixel step nearest its offset along the sky at the track, with median and spread stacks
// of the frames so stepped; the set's own frames and stacks while no frame steps.
class SteppedSource {
 public:
  SteppedSource(std::int32_t referenceTimeMode, ImgFrame& first, const TrackRecord& track,
                TrackStampSet& stamps, std::span<const WCSSolution> solutions) {
    const PartPlace all = PlacePart(referenceTimeMode, first, track, stamps.shifts, 0, 1);
    const std::span<const WCSSolution> used = solutions.first(static_cast<std::size_t>(all.count));
    steps_ = WholePixelSteps(used, solutions.front(), {all.centre.x + 0.5, all.centre.y + 0.5});
    if (std::all_of(steps_.begin(), steps_.end(), [](PixelStep s) { return s == PixelStep{}; })) {
      source_ = SetSource(first, stamps);
      return;
    }
    const PixelBox box = SampledBox(all.centre.x, all.centre.y, stamps.shifts, all.range,
                                    stamps.radius, kWindowMargin + kStepSlack);
    window_ = StepSkyWindow({first.frameSlots().first(static_cast<std::size_t>(all.count)), used, 0,
                             first.width(), first.height(), box},
                            steps_);
    median_ = WindowMedian(window_);
    spread_ = WindowSpread(window_);
    source_ = {.slots = window_.slots,
               .width = box.Width(),
               .height = box.Height(),
               .median = median_,
               .spread = spread_,
               .origin = {box.x0, box.y0},
               .steps = steps_,
               .frameWidth = first.width(),
               .frameHeight = first.height()};
  }
  SteppedSource(const SteppedSource&) = delete;
  SteppedSource& operator=(const SteppedSource&) = delete;

  const StackSource& source() const { return source_; }
  std::span<const PixelStep> steps() const { return steps_; }

 private:
  std::vector<PixelStep> steps_;
  SkyAlignedWindow window_;
  std::vector<std::uint16_t> median_, spread_;
  StackSource source_;
};

}  // namespace

PixelFrame TrackStampSet::Frame(std::int32_t slot) const {
  return {stamps[static_cast<std::size_t>(slot)].pixels, Side(), Side()};
}

TrackStampSet NewStampSet(std::int32_t frames, std::int32_t slots, std::int32_t radius) {
  TrackStampSet set;
  set.shifts = MotionArrays(std::max(frames, 0));
  set.radius = std::max(radius, kMinStampRadius);
  const auto side = static_cast<std::size_t>(set.Side());
  set.stamps.resize(static_cast<std::size_t>(std::max(slots, 0)));
  for (TrackStamp& s : set.stamps) s.pixels.assign(side * side, 0);
  return set;
}

std::int32_t StampIndex(std::int32_t part, std::int32_t parts, bool normalised) {
  const std::int32_t base = parts == 1 ? 0 : parts == 2 ? 1 : parts == 3 ? 3 : -1;
  if (base < 0 || part < 0 || part >= parts || (parts == 1 && !normalised)) return -1;
  return base + part + (normalised ? 0 : 5);
}

ItemRange SplitRange(std::int32_t count, std::int32_t part, std::int32_t parts) {
  if (part < 0 || part >= parts) return {count, count};
  const std::int32_t size = count / parts, longer = count % parts;
  const std::int32_t first = part * size + std::min(part, longer);
  return {first, first + size + (part < longer ? 1 : 0) - 1};
}

void BuildTrackStamps(std::int32_t referenceTimeMode, ImgFrame& first, const TrackRecord& track,
                      TrackStampSet& stamps, std::int32_t part, std::int32_t parts, bool normalised,
                      std::int32_t slot, std::span<const WCSSolution> frameSolutions) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= stamps.stamps.size()) return;
  const PartPlace place = PlacePart(referenceTimeMode, first, track, stamps.shifts, part, parts);
  TrackStamp& stamp = ClearedStamp(stamps, slot, place, first);
  const auto [range, centre, count] = place;
  if (normalised && Drifting(frameSolutions, count) && range.first < count)
    return StackNormalisedOnSky(stamp, first.frameSlots().first(static_cast<std::size_t>(count)),
                                first.width(), first.height(), stamps.shifts, range, stamps.radius,
                                frameSolutions);
  if (!frameSolutions.empty())
    FollowSky(stamps.shifts, {centre.x + 0.5, centre.y + 0.5}, frameSolutions,
              frameSolutions.front());
  StackSource source{.slots = first.frameSlots(), .width = first.width(), .height = first.height()};
  if (normalised) {
    source = SetSource(first, stamps);
    if (source.median.empty()) return;
  }
  if (range.first < count)
    StackInto(stamp, source, stamps.shifts, range, stamps.radius, normalised, stamp.x, stamp.y);
}

void BuildNormalisedStamps(std::int32_t referenceTimeMode, ImgFrame& first,
                           const TrackRecord& track, TrackStampSet& stamps,
                           std::span<const StampPart> parts,
                           std::span<const WCSSolution> frameSolutions) {
  const auto count =
      static_cast<std::int32_t>(std::min(first.frameSlots().size(), stamps.shifts.x0.size()));
  if (!Drifting(frameSolutions, count)) {
    for (const StampPart& p : parts)
      BuildTrackStamps(referenceTimeMode, first, track, stamps, p.part, p.parts, true,
                       StampIndex(p.part, p.parts, true), frameSolutions);
    return;
  }
  const SteppedSource stepped(referenceTimeMode, first, track, stamps, frameSolutions);
  const StackSource& source = stepped.source();
  for (const StampPart& p : parts) {
    const std::int32_t slot = StampIndex(p.part, p.parts, true);
    if (slot < 0 || static_cast<std::size_t>(slot) >= stamps.stamps.size()) continue;
    const PartPlace place =
        PlacePart(referenceTimeMode, first, track, stamps.shifts, p.part, p.parts);
    TrackStamp& stamp = ClearedStamp(stamps, slot, place, first);
    if (source.median.empty() || place.range.first >= place.count) continue;
    FollowSky(stamps.shifts, {stamp.x + 0.5, stamp.y + 0.5}, frameSolutions, frameSolutions.front(),
              stepped.steps());
    StackInto(stamp, source, stamps.shifts, place.range, stamps.radius, true,
              stamp.x - source.origin.x, stamp.y - source.origin.y);
  }
}

StampPsf MeasureStampPsf(const PixelFrame& stamp, bool withContrast) {
  StampPsf out;
  if (stamp.Empty()) return out;
  const BrightestPixel peak = FindBrightestPixel(stamp, 3, stamp.width / 2, stamp.height / 2);
  const StarPosition rough = Centroid5x5(stamp, peak.x, peak.y);
  const auto x = static_cast<std::int32_t>(rough.x), y = static_cast<std::int32_t>(rough.y);
  CentroidResult fine;
  if (CentroidInBox(stamp, x, y, fine, 7).nonZeroPixels > 0)
    out.at = {fine.x, fine.y};
  else
    out.at = {x + 0.5, y + 0.5};
  if (withContrast) out.contrast = StampContrast(stamp, out.at);
  return out;
}

StampPoint MeasureStampCentroid(const TrackStampSet& stamps, std::int32_t slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= stamps.stamps.size()) return {};
  const TrackStamp& stamp = stamps.stamps[static_cast<std::size_t>(slot)];
  if (!stamp.valid) return {};
  const StampPoint at = MeasureStampPsf(stamps.Frame(slot)).at;
  return {at.x - stamps.radius + stamp.x, at.y - stamps.radius + stamp.y};
}

StampPoint MeasureStampTrail(const TrackStampSet& stamps, std::int32_t slot, PixelPosition motion) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= stamps.stamps.size()) return {};
  const TrackStamp& stamp = stamps.stamps[static_cast<std::size_t>(slot)];
  if (!stamp.valid) return {};
  const PixelFrame frame = stamps.Frame(slot);
  const StampPoint star = MeasureStampPsf(frame).at;
  if (star.x == kNoStampPosition) return {};
  const PixelPosition at =
      TrailMiddle(frame, {star.x, star.y}, motion).value_or(PixelPosition{star.x, star.y});
  return {at.x - stamps.radius + stamp.x, at.y - stamps.radius + stamp.y};
}
