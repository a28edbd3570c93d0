#pragma once
// Small stacks of an image set cut along one track: per slot a square stamp centred on the
// track, stacked from a part of the frames, noise-normalised or raw.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compute/motion_arrays.h"
#include "imagemodel/track_record.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"

class ImgFrame;

inline constexpr std::int32_t kMinStampRadius = 32;
inline constexpr double kNoStampPosition = -999.0;

// Pixel (c, d) shows the image point (x + c - radius, y + d - radius); valid when (x, y) lies
// inside the image.
struct TrackStamp {
  std::vector<std::uint16_t> pixels;  // row-major, side x side
  bool valid = false;
  std::int32_t x = 0, y = 0;
};

struct TrackStampSet {
  MotionArrays shifts;  // one element per frame
  std::vector<TrackStamp> stamps;
  std::int32_t radius = kMinStampRadius;
  // The set's median and spread stacks when the owner took them; empty: asked of the frame.
  std::span<const std::uint16_t> median, spread;

  std::int32_t Side() const { return 2 * radius + 1; }
  PixelFrame Frame(std::int32_t slot) const;
};

// radius below kMinStampRadius (the callers pass -1) gives kMinStampRadius.
TrackStampSet NewStampSet(std::int32_t frames, std::int32_t slots, std::int32_t radius = -1);

// Slot 0 all frames; 1, 2 the halves; 3, 4, 5 the thirds (normalised); 6, 7 the halves and
// 8, 9, 10 the thirds (raw). -1 for any other combination.
std::int32_t StampIndex(std::int32_t part, std::int32_t parts, bool normalised);

// The part-th (from 0) of parts near-equal consecutive ranges of count items, the first
// count % parts ranges one longer; last is inclusive (first - 1 for an empty range). A part
// not below parts gives first = last = count.
struct ItemRange {
  std::int32_t first = 0, last = -1;
};
ItemRange SplitRange(std::int32_t count, std::int32_t part, std::int32_t parts);

// One stack of part of parts into slot, shifted along the track's detected motion. The
// normalised form reads the set's median and spread stacks (the stamp set's own when it holds
// them, which keeps workers off the frame's compute engine); a request of the frame must not run
// alongside another. With the frames' own plate solutions (the first frame's first) the stack
// follows the sky of the first frame's pixels instead of the pixel grid; where they differ, the
// normalised form reads median and spread stacks that follow the sky as well.
void BuildTrackStamps(std::int32_t referenceTimeMode, ImgFrame& first, const TrackRecord& track,
                      TrackStampSet& stamps, std::int32_t part, std::int32_t parts, bool normalised,
                      std::int32_t slot, std::span<const WCSSolution> frameSolutions = {});

// The part-th (from 0) of parts.
struct StampPart {
  std::int32_t part = 0, parts = 1;
};

// The normalised stamps of the parts into their slots (StampIndex), as BuildTrackStamps makes
// them, except on a set whose frames' own plate solutions differ (the first frame's first): there
// each frame's own pixels are read, none resampled, at the whole-pixel step nearest its offset
// along the sky at the track, the median and spread stacks are those of the frames so stepped
// (the set's own while no frame steps), and only the fraction of a pixel left moves a frame's
// samples. The stamps' pixel noise is so that of a set held still; one window serves all parts.
void BuildNormalisedStamps(std::int32_t referenceTimeMode, ImgFrame& first,
                           const TrackRecord& track, TrackStampSet& stamps,
                           std::span<const StampPart> parts,
                           std::span<const WCSSolution> frameSolutions);

struct StampPoint {
  double x = kNoStampPosition, y = kNoStampPosition;
};

struct StampPsf {
  StampPoint at;                   // within the stamp
  std::optional<double> contrast;  // when asked for
};
StampPsf MeasureStampPsf(const PixelFrame& stamp, bool withContrast = false);
// The image position of the stamp's star; kNoStampPosition both for an invalid slot.
StampPoint MeasureStampCentroid(const TrackStampSet& stamps, std::int32_t slot);
// The image position of the middle of the trail that motion (pixels over one exposure) draws on
// the stamp, from its star's position; that position when the trail cannot be fitted.
StampPoint MeasureStampTrail(const TrackStampSet& stamps, std::int32_t slot, PixelPosition motion);
