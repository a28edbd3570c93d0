#pragma once
// The fast tracker: detections on every image, linked from image to image into tracks, their
// motion refitted, scored, repeats removed, limited and kept best first.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "foundation/run_status_port.h"
#include "improc/pixel_frame.h"
#include "tracker/fast_run_frames.h"
#include "tracker/fast_track_record.h"

class RunFramesPort;
class ImgFrame;
struct FastTrackerParams;

// What one run reads besides its parameters.
struct FastRunInput {
  FastRunFrames frames;
  PixelFrame median;  // the set's median stack
  std::int32_t staticThreshold = 0;
  double gain = 1.0;
  // The significance image of image i at a factor.
  std::function<std::span<const std::uint16_t>(int image, double factor)> significance;
  std::function<bool()> aborted;
  std::function<void(std::string_view stage, int index, int count)> progress;
};

namespace FastTracker {

// Detection to the final selection; the result is sorted by score, best first.
FastTrackList FindTracks(FastTrackerParams p, const FastRunInput& input);

// Stage 7 and the limits of the final selection.
void SetStartPositions(const FastRunFrames& frames, FastTrackList& list);
void ApplyLimits(const FastTrackerParams& p, FastTrackList& list);

// The significance image of the set's image i on the first frame's compute engine; empty when
// the engine has no result.
std::span<const std::uint16_t> ComputeSignificance(ImgFrame& first, int image, double factor);

// The whole run of mode 22 on the run thread: tracks holds what was found, and
// completion stage 5 is posted whatever was found.
void Run(RunFramesPort& frames, const RunStatusPort& status, double cameraGain,
         FastTrackList& tracks);
void ClearTracks(FastTrackList& list);

}  // namespace FastTracker
