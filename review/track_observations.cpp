/*
 * Turns a track and its frames into observation records, part by part, in two stages.
 * PrepareTrackObservation finds the object on the pixels and writes its range, place, trail and
 * star image to a PreparedTrackPart; FinishTrackObservation takes that, measures the object
 * against the catalog stars and appends a record to the job. AddTrackObservations checks the
 * catalog settings, lets MeasureTrackParts run the stages and reports a failure. A part of one
 * frame is located on that frame, while a longer one goes through the job's measureStack callback,
 * which TrackStampMeasure builds from stamps cut along the track.
 */
#include "review/track_observations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include "astrometry/star_centroids.h"
#include "astrometry/trail_fit.h"
#include "compute/compute_buffer.h"
#include "imagemodel/img_frame.h"
#include "reports/create_observation.h"
#include "reports/obs_record_list.h"
#include "reports/observation_record_builder.h"
#include "review/sky_following_median.h"
#include "review/track_observation_workers.h"
#include "review/track_stamp_variant.h"
#include "tracker/fast_detection.h"
#include "tracker/reference_stars.h"
#include "tracker/sky_following_shifts.h"
#include "tracker/track_position_at_image.h"

namespace {

constexpr std::int32_t kInBoxSize = 7;

// Rates are in seconds per pixel, ordered X and Y at the start of the set, then X and Y at its
// end; TrackTrail relies on that order. Refined rates win once the track is flagged as refined. A
// null track gives zeros, which Speed reads as no motion.
std::array<double, 4> TrackMotion(const TrackRecord* track) {
  if (!track) return {0.0, 0.0, 0.0, 0.0};
  if (track->refined)
    return {track->refinedRateX, track->refinedRateY, track->refinedRateXEnd,
            track->refinedRateYEnd};
  return {track->RateX, track->RateY, track->RateXEnd, track->RateYEnd};
}

double MidTime(const FrameSlot& slot) {
  return slot.obsTime + slot.exposure / 2.0;
}

// Pixels per second of a rate in seconds per pixel; none for no motion.
double Speed(double rate) {
  // Zero has to be caught before the division, and a huge rate stands for an object at rest. A
  // rate of 5 seconds per pixel gives 0.2 pixels per second, and the sign is kept as the
  // direction.
  return rate == 0.0 || std::fabs(rate) >= kNoMotionThreshold ? 0.0 : 1.0 / rate;
}

// The track's travel during one exposure of the part, at the part's middle (the rates change
// linearly over the set), pixels.
PixelPosition TrackTrail(const TrackRecord& track, std::span<const FrameSlot> slots,
                         ItemRange part) {
  const auto n = static_cast<std::int32_t>(slots.size());
  // An empty set or a range outside it gives a zero trail, so callers may pass the result of
  // SplitRange unchecked.
  if (n == 0 || part.first < 0 || part.last >= n || part.last < part.first) return {};
  const std::array<double, 4> rates = TrackMotion(&track);
  const double span = slots[std::size_t(n - 1)].obsTime - slots[0].obsTime;
  // Mean of the mid-exposures of the part's end frames, counted from the start of the set. With
  // frames 10 s apart and 20 s exposures, frames 0 to 2 have middles at 10 and 30 s, so t is 20.
  const double t =
      (MidTime(slots[std::size_t(part.first)]) + MidTime(slots[std::size_t(part.last)])) / 2 -
      slots[0].obsTime;
  // A set of one frame has no time span and takes the start rates. The fraction can pass 1 a
  // little, because t runs to the middle of an exposure while the span ends at the last frame's
  // start.
  const double f = span > 0.0 ? t / span : 0.0;
  const double exposure = slots[std::size_t(part.first)].exposure;
  // The seconds per pixel are interpolated first and inverted afterwards. Rates of 4 at the start
  // and 8 at the end give 6 halfway, and a 20 s exposure then covers about 3.3 pixels.
  return {Speed(rates[0] + (rates[2] - rates[0]) * f) * exposure,
          Speed(rates[1] + (rates[3] - rates[1]) * f) * exposure};
}

PixelFrame SlotPixels(const TrackObservationJob& job, std::int32_t index) {
  // Both factors are widened before the multiplication, so the pixel count of a large frame is not
  // computed in 32 bits.
  const auto size = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height);
  return {{job.slots[static_cast<std::size_t>(index)].pixels, size}, job.width, job.height};
}

// The object on one frame: from the track's (or the followed) position to the brightest pixel
// nearby and its centroid.
PixelPosition SingleFramePosition(const TrackObservationJob& job, const PixelFrame& pixels,
                                  std::int32_t index) {
  const FrameSlot& slot = job.slots[static_cast<std::size_t>(index)];
  double x = slot.followX, y = slot.followY;
  if (job.track) {
    // The frame is passed as both ends of the range, so the track is evaluated for this one frame;
    // without a track the slot's followed position is used.
    const FramePixel at = GetTrackPositionAtImage(*job.track, job.slots, index, index, index);
    x = at.x;
    y = at.y;
  }
  const BrightestPixel peak = FindBrightestPixel(pixels, 1, static_cast<std::int32_t>(x + 0.5),
                                                 static_cast<std::int32_t>(y + 0.5));
  const StarPosition c5 = Centroid5x5(pixels, peak.x, peak.y);
  // Truncation picks the pixel that holds the 5x5 centroid: 100.7 gives pixel 100. The box
  // centroid is then taken around that pixel.
  const auto cx = static_cast<std::int32_t>(c5.x), cy = static_cast<std::int32_t>(c5.y);
  CentroidResult centroid;
  if (CentroidInBox(pixels, cx, cy, centroid, kInBoxSize).nonZeroPixels > 0)
    return {centroid.x, centroid.y};
  // With no non-zero pixel in the box there is nothing to weigh, so the pixel's centre is
  // returned, as 100.5 for pixel 100.
  return {cx + 0.5, cy + 0.5};
}

ObservationFrameValues PartFrameValues(const TrackObservationJob& job, ItemRange part) {
  const FrameSlot& first = job.slots[static_cast<std::size_t>(part.first)];
  const FrameSlot& last = job.slots[static_cast<std::size_t>(part.last)];
  ObservationFrameValues v;
  v.timeFirst = first.obsTime;
  v.exposureFirst = first.exposure;
  v.timeLast = last.obsTime;
  v.exposureLast = last.exposure;
  // Without a frame in the context the scale is recorded as 0.
  v.pixelScale = job.context->frame ? job.context->frame->pixelScale : 0.0;
  v.fwhm = job.fwhm;
  v.apertureAxis = job.context->aperture.members[0].semiAxisA;
  v.band = job.band;
  v.band2 = job.band2;
  v.catalog = ObsCatalogCode(job.context->catalogSettings.catalogIndex);
  return v;
}

void WriteDesignations(const TrackObservationJob& job, ObsRecord& record) {
  SetFieldText(record.permID, job.permID);
  SetFieldText(record.provID, job.provID);
  SetFieldText(record.trkSub, job.trkSub);
}

struct FastTrackHit {
  std::int32_t image = 0;
  double x = 0.0, y = 0.0;
};

// Hit i mod the hit count; none for a synthetic track.
std::optional<FastTrackHit> HitOfPart(const TrackObservationJob& job, std::int32_t part) {
  const FastTrackRecord* fast = job.fastTrack;
  if (!fast || fast->HitCount <= 0) return std::nullopt;
  // The cap keeps k inside the fixed hit arrays even if the count is larger. With 3 hits, part 4
  // reads hit 1 again.
  const auto k = static_cast<std::size_t>(part % std::min(fast->HitCount, kFastTrackMaxHits));
  return FastTrackHit{fast->HitImage[k], fast->HitX[k], fast->HitY[k]};
}

// Half a trail, whole pixels.
std::int32_t TrailReach(PixelPosition trail) {
  // Rounded up so that a stamp widened by this holds the whole half: a trail of (3, 4) is 5 pixels
  // long and gives 3.
  return static_cast<std::int32_t>(std::ceil(std::hypot(trail.x, trail.y) / 2));
}

// The trail measured on each frame of the part, where its fit on the frame puts it (from where
// the stack's shifts put it), averaged: the stack of a motion a little off holds more (or less)
// than one trail, and its shifts miss the trails of the part's first and last frames.
std::optional<ApertureResult> FrameAveragedTrailPhotometry(
    ImgFrame& first, const MotionArrays& shifts, ItemRange part, PixelPosition middle,
    PixelPosition trail, const ApertureSettings& aperture, const ObservationContext& context) {
  const std::span<const FrameSlot> slots = first.frameSlots();
  const auto size = static_cast<std::size_t>(first.width()) * first.height();
  std::optional<ApertureResult> out;
  double flux = 0.0, variance = 0.0;
  int measured = 0;
  for (std::int32_t k = part.first; k <= part.last; ++k) {
    const auto f = static_cast<std::size_t>(k);
    // A frame without pixels, beyond the shift table or excluded from the stack is skipped, and
    // the averages below divide by the number of frames measured, not by the length of the part.
    if (f >= slots.size() || f >= shifts.x0.size() || !slots[f].pixels ||
        shifts.x0[f] == MotionArrays::kExcludedPosition)
      continue;
    const PixelFrame frame{{slots[f].pixels, size}, first.width(), first.height()};
    // Carries the place on the stack over to this frame by adding both sets of shifts; it is the
    // start of the fit and also the result if the fit fails.
    const PixelPosition shifted{middle.x + shifts.x0[f] + shifts.wx1[f],
                                middle.y + shifts.y0[f] + shifts.wy1[f]};
    const PixelPosition at = TrailMiddle(frame, shifted, trail).value_or(shifted);
    const ApertureResult r = MeasureApertureElliptical(frame, aperture, context.sky, at.x, at.y, 0,
                                                       context.CameraGain());
    // The first measured frame supplies the fields that are not averaged; flux and snr are
    // overwritten after the loop.
    if (!out) out = r;
    flux += r.flux;
    // Flux over snr is the frame's flux error, and the errors add in squares.
    if (r.snr > 0.0) variance += (r.flux / r.snr) * (r.flux / r.snr);
    ++measured;
  }
  if (!out) return std::nullopt;
  out->flux = flux / measured;
  // The error of the mean is the root of the summed variance over the frame count. Four frames of
  // flux 1000 and snr 10 have errors of 100, so the root is 200, the mean's error 50 and the snr
  // 20. With no variance gathered, the flux itself stands in.
  out->snr = variance > 0.0 ? out->flux / (std::sqrt(variance) / measured) : out->flux;
  return out;
}

// The solution of frame `index`'s grid: its own on a drifting set, else the first frame's.
const WCSSolution* FrameSolution(const TrackObservationJob& job, std::int32_t index) {
  if (index >= 0 && static_cast<std::size_t>(index) < job.frameSolutions.size())
    return &job.frameSolutions[static_cast<std::size_t>(index)];
  return job.context->frame && job.context->frame->solved ? &job.context->frame->solution : nullptr;
}

// A fast track's motion on the sky during the hit frame's exposure, drawn on that frame through
// its solution; nothing without a sky motion or a solution.
std::optional<PixelPosition> SkyTrailOnFrame(const TrackObservationJob& job,
                                             const FastTrackHit& hit, double exposure) {
  // Dereferenced without a check: the caller must hold a hit, which exists only for a job with a
  // fast track.
  const FastTrackRecord& fast = *job.fastTrack;
  const WCSSolution* solution = FrameSolution(job, hit.image);
  // Written as a negated comparison so that a NaN rate is turned away too. An angle beyond 360
  // degrees counts as no direction.
  if (!solution || !(fast.Rate > 0.0f) || std::abs(fast.PA) > 360.0f) return std::nullopt;
  const SkyPosition at = solution->PixelToSky(hit.x, hit.y);
  // The rate is taken as arcseconds per minute. A rate of 60 over a 30 s exposure covers 30
  // arcseconds, so half is 15 arcseconds or about 0.0042 degrees.
  const double half = fast.Rate * exposure / 60.0 / 3600.0 / 2;  // degrees
  const double pa = fast.PA * std::numbers::pi / 180.0;
  // The position angle runs from north through east, so its sine goes to RA. Dividing by the
  // cosine of the declination turns an arc on the sky into a difference in RA.
  const double dra = half * std::sin(pa) / std::cos(at.dec * std::numbers::pi / 180.0);
  const double ddec = half * std::cos(pa);
  // Both ends are projected, half a trail either side of the hit, so the frame's own scale,
  // rotation and flips shape the pixel trail.
  const PixelPosition a = solution->SkyToPixel(at.ra - dra, at.dec - ddec);
  const PixelPosition b = solution->SkyToPixel(at.ra + dra, at.dec + ddec);
  return PixelPosition{b.x - a.x, b.y - a.y};
}

// The object's trail on the part: a fast track's by its sky motion during the exposure (on a
// drifting set the pixel velocity between frames holds the drift too), else its travel.
PixelPosition PartTrail(const TrackObservationJob& job, ItemRange range,
                        const std::optional<FastTrackHit>& hit) {
  if (const FastTrackRecord* fast = job.fastTrack; fast && hit) {
    const double exposure = job.slots[static_cast<std::size_t>(range.first)].exposure;
    // Without a usable sky motion the velocity in pixels per second is used instead.
    return SkyTrailOnFrame(job, *hit, exposure)
        .value_or(PixelPosition{fast->VelX * exposure, fast->VelY * exposure});
  }
  return job.track ? TrackTrail(*job.track, job.slots, range) : PixelPosition{};
}

// Beyond the farthest reference star, so that none is cut.
constexpr double kStarImageMargin = 20.0;  // pixels

bool FramesDrift(const TrackObservationJob& job) {
  return !job.frameSolutions.empty() &&
         SolutionsDiffer(job.frameSolutions, job.frameSolutions.front());
}

// The reference stars' image on frame `grid`'s pixels, around the object at `at`.
std::vector<std::uint16_t> SkyStarImage(const TrackObservationJob& job, PixelPosition at,
                                        std::int32_t grid) {
  const double scale = job.context->frame ? job.context->frame->pixelScale : 0.0;
  // The scale divides the star radius below, so without one there is no star image; callers read
  // the empty result as a signal to keep the median.
  if (!(scale > 0.0)) return {};
  return SkyFollowingMedian({job.slots, job.frameSolutions, job.width, job.height, at,
                             kAstrometryStarRadius / scale + kStarImageMargin,
                             static_cast<std::size_t>(grid)});
}

}  // namespace

// Reads the job and writes to out alone, which lets parts run at the same time; the job's
// measureStack callback must therefore bear concurrent calls.
int PrepareTrackObservation(const TrackObservationJob& job, std::int32_t part,
                            PreparedTrackPart& out) {
  const auto frames = static_cast<std::int32_t>(job.slots.size());
  const std::optional<FastTrackHit> hit = HitOfPart(job, part);
  out.range =
      hit ? ItemRange{hit->image, hit->image} : SplitRange(frames, part, job.observationCount);
  const ItemRange range = out.range;
  // This has to come before PartTrail and SlotPixels, which index the slots without a check. It
  // also catches a hit whose image number lies outside the set.
  if (range.first < 0 || range.last < range.first || range.last >= frames)
    return kObservationBadStartIndex;
  out.trail = PartTrail(job, range, hit);
  const bool drifting = FramesDrift(job);
  if (range.first == range.last) {
    const PixelFrame pixels = SlotPixels(job, range.first);
    out.at = hit ? PixelPosition{hit->x, hit->y} : SingleFramePosition(job, pixels, range.first);
    // On a trailed image the brightest pixel may sit anywhere along the trail, so the fitted
    // middle replaces the position when the fit succeeds.
    if (IsTrailed(out.trail)) out.at = TrailMiddle(pixels, out.at, out.trail).value_or(out.at);
    // The object lies on its own frame's grid: its place through that frame's solution.
    if (drifting && static_cast<std::size_t>(range.first) < job.frameSolutions.size()) {
      // The solution is set together with the star image, so the two refer to the same grid. If no
      // image could be made, both stay unset.
      out.skyStars = SkyStarImage(job, out.at, range.first);
      if (!out.skyStars.empty())
        out.solution = &job.frameSolutions[static_cast<std::size_t>(range.first)];
    }
    return 0;
  }
  const std::optional<TrackStackMeasurement> stack =
      job.measureStack ? job.measureStack(part, job.observationCount) : std::nullopt;
  // An unset callback and a failed stack measurement end alike, as a part without a centroid.
  if (!stack) return kObservationNoCentroid;
  out.at = {stack->x, stack->y};
  out.stackPhotometry = stack->photometry;
  // A stack of several frames lies on the first frame's grid, hence grid 0, and part.solution
  // stays null.
  if (drifting) out.skyStars = SkyStarImage(job, out.at, 0);
  return 0;
}

int FinishTrackObservation(TrackObservationJob& job, const PreparedTrackPart& part) {
  const ItemRange range = part.range;
  CreateObservationInputs in;
  in.context = job.context;
  in.catalog = job.catalog;
  in.givenCompStars = job.compStars;
  // Filled through the pointer below during CreateObservation and read when the record is built,
  // so it has to live until then.
  CatalogStarRefs used;
  in.compStarsOut = &used;
  in.starImage = job.median;
  in.startImageIndex = range.first;
  in.peakSearchRadius = job.peakSearchRadius;
  in.trail = part.trail;
  in.solution = part.solution;
  if (range.first == range.last) {
    // On a single frame the object is located and measured on the same pixels.
    in.objectImage = SlotPixels(job, range.first);
    in.objectPhotometryImage = in.objectImage;
  } else {
    in.givenObjectMeasurement = part.stackPhotometry;
    // ZeroMotionReferenceStack returns a view of one shared buffer that its next call overwrites,
    // so the image must be used up before another part is finished.
    if (job.referenceStack) in.compStarImage = job.referenceStack(range);
  }
  if (!part.skyStars.empty()) {
    // The comparison stars keep the median: their photometry does not hang on the grid.
    if (!in.compStarImage) in.compStarImage = job.median;
    in.starImage = {part.skyStars, job.width, job.height};
  }
  in.precisePosition = part.at;
  in.integerPosition = {static_cast<std::int32_t>(part.at.x + 0.5),
                        static_cast<std::int32_t>(part.at.y + 0.5)};

  Observation measured;
  // An error leaves before the record is appended, so a failing part adds nothing while records
  // already in the job stay.
  if (const int code = CreateObservation(in, measured); code != 0) return code;

  ObservationMeasurement m;
  m.firstIndex = range.first;
  m.lastIndex = range.last;
  m.motion = TrackMotion(job.track);
  m.x = measured.x;
  m.y = measured.y;
  m.ra = measured.ra;
  m.dec = measured.dec;
  m.rmsRA = measured.rmsRa;
  m.rmsDec = measured.rmsDec;
  m.rmsFit = measured.rmsFit;
  m.referenceStars = measured.referenceStars;
  m.mag = measured.magnitude;
  m.rmsMag = measured.magnitudeUncertainty;
  m.flux = measured.object.flux;
  m.snr = measured.object.snr;
  m.peak = measured.object.peakValue;
  ObsRecord record = BuildObservationRecord(m, PartFrameValues(job, range), used);
  WriteDesignations(job, record);
  record.flags |= kObsAutomatic;
  job.results.push_back(std::move(record));
  return 0;
}

bool AddTrackObservations(TrackObservationJob& job) {
  // Checked before any measurement, so outdated settings leave the job's results untouched.
  if (!job.context->catalogSettings.valid) {
    job.context->ShowInfo(kCatalogSettingsOutdated);
    return false;
  }
  TrackPartsRun run;
  run.workers = TrackPartWorkerCount(job);
  if (const int code = MeasureTrackParts(job, run); code != 0) {
    const std::string text = GetCreateObservationErrorText(code);
    if (job.logErrors)
      job.context->Log(text);
    else
      job.context->ShowInfo(text);
    return false;
  }
  return true;
}

std::vector<WCSSolution> FramePlateSolutions(std::span<const std::unique_ptr<ImgFrame>> frames) {
  if (frames.empty() || !frames.front() || !frames.front()->plateSolutionValid()) return {};
  const WCSSolution& first = frames.front()->plateSolution();
  std::vector<WCSSolution> out;
  // One entry is written per frame, even for a null or unsolved one, because the solutions are
  // looked up by frame index.
  for (const auto& frame : frames)
    out.push_back(frame && frame->plateSolutionValid() ? frame->plateSolution() : first);
  return out;
}

void DeliverTrackObservations(TrackObservationJob& job, ObsRecordList& list) {
  for (ObsRecord& record : job.results) {
    // The designations the job holds now replace those written when the record was finished. The
    // job keeps its records, so a second delivery appends them again.
    WriteDesignations(job, record);
    AppendCopy(list, record, job.known ? 1 : 0);
  }
}

std::optional<ApertureResult> MeasureStampPhotometry(ImgFrame& first, const TrackRecord& track,
                                                     const ObservationContext& context,
                                                     std::int32_t referenceTimeMode,
                                                     std::int32_t part, std::int32_t parts,
                                                     std::span<const WCSSolution> frameSolutions) {
  const auto frames = static_cast<std::int32_t>(first.frameSlots().size());
  const PixelPosition trail =
      TrackTrail(track, first.frameSlots(), SplitRange(frames, part, parts));
  const bool trailed = IsTrailed(trail);
  const double length = trailed ? std::hypot(trail.x, trail.y) : 0.0;
  // The aperture is stretched to the trail's length and turned to its direction, in degrees from
  // the x axis towards y.
  const ApertureSettings aperture =
      trailed ? TrailAperture(context.aperture, length,
                              std::atan2(trail.y, trail.x) * 180.0 / std::numbers::pi)
              : context.aperture;
  const ApertureShape& target = aperture.members[0];
  // The sum is cut to a whole number after each step, not once at the end: an axis of 6.7, a gap
  // of 2.5 and a ring of 3.5 go 6, 8, 11, where a single cut would give 12.
  const auto radius =
      static_cast<std::int32_t>(static_cast<std::int32_t>(static_cast<std::int32_t>(std::max(
                                                              target.semiAxisA, target.semiAxisB)) +
                                                          target.annulusGap) +
                                target.annulusOuter);
  // A trail's middle may lie a few pixels off the track's place; its ring stays on the stamp.
  TrackStampSet photometry = NewStampSet(frames, 1, radius + (trailed ? TrailReach(trail) : 0));
  BuildTrackStamps(referenceTimeMode, first, track, photometry, part, parts, false, 0,
                   frameSolutions);
  const PixelFrame stamp = photometry.Frame(0);
  const StampPsf centre = MeasureStampPsf(stamp);
  // The sentinel means that no PSF centre was found on the stamp, and it must not be used as a
  // coordinate.
  if (centre.at.x == kNoStampPosition) return std::nullopt;
  PixelPosition at{centre.at.x, centre.at.y};
  if (trailed) {
    at = TrailMiddle(stamp, at, trail).value_or(at);
    const TrackStamp& cut = photometry.stamps[0];
    // Moves the place from stamp to image coordinates: at 30.4 on a stamp of radius 25 cut at
    // pixel 100, the object is at 105.4. The per-frame shifts are applied to image coordinates, so
    // this has to come first.
    const PixelPosition middle{at.x - photometry.radius + cut.x, at.y - photometry.radius + cut.y};
    return FrameAveragedTrailPhotometry(first, photometry.shifts, SplitRange(frames, part, parts),
                                        middle, trail, aperture, context);
  }
  const auto measure =
      target.shape == kCircularAperture ? MeasureApertureCircular : MeasureApertureElliptical;
  return measure(stamp, aperture, context.sky, at.x, at.y, 0, context.CameraGain());
}

TrackStackMeasure TrackStampMeasure(ImgFrame& first, const TrackRecord& track,
                                    const ObservationContext& context,
                                    std::int32_t referenceTimeMode,
                                    std::vector<WCSSolution> frameSolutions) {
  // Parts are measured side by side: the set's stacks and the stamp form are made once.
  struct Shared {
    std::once_flag stacks, choice;
    bool normalised = false;
  };
  // The returned function can be copied, and its copies must agree on what is already done, so the
  // once flags sit behind a shared pointer. The solutions are moved in and owned by the function,
  // unlike the three references.
  return [&first, &track, &context, referenceTimeMode, solutions = std::move(frameSolutions),
          shared = std::make_shared<Shared>()](
             std::int32_t part, std::int32_t parts) -> std::optional<TrackStackMeasurement> {
    const auto frames = static_cast<std::int32_t>(first.frameSlots().size());
    const PixelPosition trail =
        TrackTrail(track, first.frameSlots(), SplitRange(frames, part, parts));
    const bool trailed = IsTrailed(trail);
    // The results are dropped: the calls are there to have the stacks made before any part goes
    // on, and other workers wait here until that is done.
    std::call_once(shared->stacks, [&] {
      first.GetMedianStack();
      first.GetSpreadStack();
    });
    // Trailed parts skip the choice, and for the same reason the flag is read below only when the
    // part is not trailed: reading it without passing call_once could race with the worker that
    // writes it.
    if (!trailed)
      std::call_once(shared->choice, [&] {
        shared->normalised = ChooseNormalisedStamps(first, track, referenceTimeMode, solutions);
      });
    // Half the trail is added to the smallest radius so that both ends stay on the stamp.
    TrackStampSet stamps =
        NewStampSet(frames, 1, trailed ? kMinStampRadius + TrailReach(trail) : -1);
    // A trail is fitted with its sky: the raw stack keeps the noise below the sky.
    BuildTrackStamps(referenceTimeMode, first, track, stamps, part, parts,
                     !trailed && shared->normalised, 0, solutions);
    const StampPoint at =
        trailed ? MeasureStampTrail(stamps, 0, trail) : MeasureStampCentroid(stamps, 0);
    if (at.x == kNoStampPosition) return std::nullopt;
    // Photometry cuts its own stamps, sized for the aperture. If it fails the whole part fails,
    // even though a position was found.
    const std::optional<ApertureResult> photometry =
        MeasureStampPhotometry(first, track, context, referenceTimeMode, part, parts, solutions);
    if (!photometry) return std::nullopt;
    return TrackStackMeasurement{at.x, at.y, *photometry};
  };
}

std::function<std::optional<PixelFrame>(ItemRange part)> ZeroMotionReferenceStack(
    ImgFrame& first, std::vector<std::uint16_t>& buffer) {
  return [&first, &buffer](ItemRange part) -> std::optional<PixelFrame> {
    constexpr std::int32_t kZeroMotionMedian = 102;
    constexpr double kNoMotion = 1e9;
    // One entry per frame of the set, 1 for the frames that go into the stack; the loop bounds
    // keep a range that overruns the set from writing outside it.
    std::vector<std::int32_t> mask(first.frameSlots().size(), 0);
    for (std::int32_t i = part.first; i <= part.last && i < std::int32_t(mask.size()); ++i)
      if (i >= 0) mask[static_cast<std::size_t>(i)] = 1;
    // At 1e9 seconds per pixel the shifts between frames are practically zero, so the stars stay
    // in place and are stacked on themselves.
    const ComputeBuffer* stack = first.StackOnDevice(
        kZeroMotionMedian, mask, {kNoMotion, kNoMotion, kNoMotion, kNoMotion}, {}, 0);
    // No stack means no image, and the caller then keeps the set's median for the comparison
    // stars.
    if (!stack) return std::nullopt;
    const std::span<const std::uint16_t> pixels = stack->Pixels();
    buffer.assign(pixels.begin(), pixels.end());
    return PixelFrame{buffer, first.width(), first.height()};
  };
}
