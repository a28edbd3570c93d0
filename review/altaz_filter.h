#pragma once
// Alt-az statistics of a track list: how the tracks' speed relates to their distance from the
// image centre and their direction to the radial direction. Tracks of a field turning about
// the centre (an alt-az mount without derotation) share one pattern, which the filter hides.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imagemodel/track_record.h"
#include "platform/messages.h"
#include "review/track_filter.h"

class ImgFrame;

namespace review {

// Tracks nearer the centre than this many pixels take no part.
inline constexpr double kAltAzMinRadius = 10.0;

struct AltAzStatistics {
  double speedOverRMean = 0.0;
  double speedOverRStd = 0.0;
  double deltaPaMean = 0.0;
  double deltaPaStd = 0.0;
};

// One track's values, from X, Y, calcSpeed and calcPA as the list last wrote them.
struct AltAzTrackValues {
  double speedOverR = 0.0;  // calcSpeed / distance from the centre in pixels
  double deltaPa = 0.0;     // 0 to 180 degrees between calcPA and the radial angle
};

// Nothing for a track nearer the centre (width / 2, height / 2) than kAltAzMinRadius.
std::optional<AltAzTrackValues> AltAzValues(const TrackRecord& track, int width, int height);

AltAzStatistics ComputeAltAzStatistics(std::span<const TrackRecord> tracks, int width, int height);

std::string FormatAltAzStatistics(const AltAzStatistics& statistics);

// The hidden mark of each track after the filter was turned on or off with threshold k
// (standard deviations); nothing leaves the track's mark as it is.
std::vector<std::optional<std::uint8_t>> AltAzFilterMarks(std::span<const TrackRecord> tracks,
                                                          int width, int height, double k,
                                                          bool filterOn);

// The navigator's two alt-az commands; without a first frame both do nothing.
class AltAzFilter {
 public:
  bool on() const { return on_; }
  // Flips the filter and sets the marks it decides (as AltAzFilterMarks, with the threshold read
  // from the navigator settings file) in the navigator's marks, which the track filter shares:
  // whichever ran last decides. False without a first frame; else the navigator refreshes.
  bool Toggle(const ImgFrame* firstFrame, TrackFilterMarks& marks);

 private:
  bool on_ = false;
};

// The "Statistics" box over the first frame's tracks.
void ShowAltAzStatistics(platform::WindowHandle owner, const ImgFrame* firstFrame);

}  // namespace review
