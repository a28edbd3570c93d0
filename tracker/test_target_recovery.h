#pragma once
// How well the tracker did on the current track list: the share of injected test targets
// found per confidence class, and the false-alarm rate when every track is taken as false.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"
#include "tracker/test_target_settings.h"
#include "tracker/track_file.h"

class ImgFrame;

namespace review {

// Percentages of the targets; all 0 when nothing could be evaluated.
struct RecoveryShares {
  double high = 0.0, med = 0.0, low = 0.0, none = 0.0, notFound = 0.0;
};

// A line for the main window's progress log.
using ProgressLogSink = std::function<void(std::string_view)>;

// A target is found by the nearest track of the first frame within this distance.
constexpr double kRecoveryRadius = 5.0;

RecoveryShares EvaluateRecovery(std::span<const std::unique_ptr<ImgFrame>> frames,
                                const TestTargetSettings& settings, const ProgressLogSink& log);

// The "Evaluate P&d" command: its box, owned by the navigator.
void EvaluateInjection(std::span<const std::unique_ptr<ImgFrame>> frames,
                       platform::WindowHandle owner, const ProgressLogSink& log);

// The false-alarm report of tracks searched over the metadata's motion vectors and image size.
std::string FalseAlarmReport(std::span<const TrackRecord> tracks,
                             const TrackFileMetadata& metadata);

// The "Evaluate P&fa" command: its box, owned by the navigator.
void EvaluatePfa(const std::optional<TrackFileMetadata>& metadata, const ImgFrame* first,
                 platform::WindowHandle owner);

}  // namespace review
