#pragma once
// Observations of one track: the set's frames split into consecutive parts, the object located
// on each part along the track and measured, one record per part.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "astrometry/star_catalog.h"
#include "imagemodel/frame_slot.h"
#include "imagemodel/track_record.h"
#include "improc/pixel_frame.h"
#include "reports/obs_record.h"
#include "reports/observation_context.h"
#include "tracker/fast_track_record.h"
#include "tracker/track_stamps.h"

class ImgFrame;

// Where the stack of part `part` of `parts` puts the object (image pixels), and its aperture
// measurement on that stack.
struct TrackStackMeasurement {
  double x = 0.0, y = 0.0;
  ApertureResult photometry;
};
using TrackStackMeasure =
    std::function<std::optional<TrackStackMeasurement>(std::int32_t part, std::int32_t parts)>;

struct TrackObservationJob {
  const ObservationContext* context = nullptr;  // its frame is the set's first frame
  const StarCatalog* catalog = nullptr;
  const CatalogStarRefs* compStars = nullptr;  // null: chosen automatically
  std::span<const FrameSlot> slots;            // the set's frames
  std::int32_t width = 0, height = 0;
  PixelFrame median;  // the set's median stack
  // The frames' own plate solutions, the first frame's first; empty or all alike: the stacks and
  // the reference stars keep the pixel grid.
  std::vector<WCSSolution> frameSolutions;
  const TrackRecord* track = nullptr;
  // A fast track's parts are its hits in turn, each measured on its own frame at the hit.
  const FastTrackRecord* fastTrack = nullptr;
  TrackStackMeasure measureStack;  // parts of more than one frame
  // The comparison stars' image of a part of several frames; unset or none: the median.
  std::function<std::optional<PixelFrame>(ItemRange part)> referenceStack;
  std::int32_t observationCount = 1;
  std::string permID, provID, trkSub;
  bool known = false;  // the designations came from a known object
  std::int32_t peakSearchRadius = 2;
  double fwhm = 0.0;  // T_FWHM of the first frame
  std::int16_t band = kObsCodeNotSet, band2 = kObsCodeNotSet;
  bool logErrors = false;  // an automatic or script run: errors go to the log
  ObsRecordList results;   // kept across runs of the same job
};

// Measures parts 0 .. observationCount - 1 side by side, appending a record per part in part
// order; false without valid catalog settings or at the first part that fails (the error text
// goes to the context's information box, or its log).
bool AddTrackObservations(TrackObservationJob& job);

// What a part's measurement reads from the frames alone: parts are prepared side by side.
struct PreparedTrackPart {
  ItemRange range;
  PixelPosition at, trail;
  std::optional<ApertureResult> stackPhotometry;  // parts of more than one frame
  std::vector<std::uint16_t> skyStars;            // a drifting set's star image, else empty
  const WCSSolution* solution = nullptr;          // the part's frame's own, for its star image
};
// 0 or the measurement's error code.
int PrepareTrackObservation(const TrackObservationJob& job, std::int32_t part,
                            PreparedTrackPart& out);
// The catalog's stars measured for a prepared part and its record appended: parts are finished
// one at a time in part order (they mark the stars, and in relative photometry a star's first
// measurement is its reference).
int FinishTrackObservation(TrackObservationJob& job, const PreparedTrackPart& part);

// The plate solution of each frame, the first frame's for one without; empty when the first
// frame has none.
std::vector<WCSSolution> FramePlateSolutions(std::span<const std::unique_ptr<ImgFrame>> frames);

// The job's records, with its designations written again, appended to list, marked known when
// the designations came from a known object.
void DeliverTrackObservations(TrackObservationJob& job, ObsRecordList& list);

// Aperture photometry of part `part` of `parts` on a stamp along the track, as large as the
// target aperture with its annulus, at the stamp's PSF centre.
std::optional<ApertureResult> MeasureStampPhotometry(
    ImgFrame& first, const TrackRecord& track, const ObservationContext& context,
    std::int32_t referenceTimeMode, std::int32_t part, std::int32_t parts,
    std::span<const WCSSolution> frameSolutions = {});

// The stack measurement along the track on the loaded set, from track stamps that follow the
// sky when the frames' solutions are given. The stamp form is chosen on the first use; the
// aperture settings and the gain are the context's; first, track and context must outlive it.
TrackStackMeasure TrackStampMeasure(ImgFrame& first, const TrackRecord& track,
                                    const ObservationContext& context,
                                    std::int32_t referenceTimeMode,
                                    std::vector<WCSSolution> frameSolutions = {});

// The zero-motion median of a part's frames ("Highest Accuracy" substack photometry), copied
// into buffer, which the job keeps; first must outlive it.
std::function<std::optional<PixelFrame>(ItemRange part)> ZeroMotionReferenceStack(
    ImgFrame& first, std::vector<std::uint16_t>& buffer);
