#include "review/altaz_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "review/track_navigator_settings.h"

namespace review {
namespace {

// The unsigned angle between two directions in degrees, 0 to 180.
double AngleBetween(double a, double b) {
  return std::min(std::fmod(a + 1440.0 - b, 360.0), std::fmod(b + 1440.0 - a, 360.0));
}

struct MeanAndStd {
  double mean = 0.0, std = 0.0;
};

MeanAndStd Summarise(std::span<const double> values) {
  MeanAndStd m;
  if (values.empty()) return m;
  double sum = 0.0;
  for (double v : values) sum += v;
  m.mean = sum / static_cast<double>(values.size());
  double squares = 0.0;
  for (double v : values) squares += (v - m.mean) * (v - m.mean);
  const std::size_t divisor = values.size() == 1 ? 1 : values.size() - 1;
  m.std = std::sqrt(squares / static_cast<double>(divisor));
  return m;
}

bool FitsPattern(const AltAzTrackValues& v, const AltAzStatistics& s, double k) {
  const double low = s.speedOverRMean - k * s.speedOverRStd;
  const double high = s.speedOverRMean + k * s.speedOverRStd;
  return low < v.speedOverR && v.speedOverR < high &&
         AngleBetween(v.deltaPa, s.deltaPaMean) < k * s.deltaPaStd;
}

}  // namespace

std::optional<AltAzTrackValues> AltAzValues(const TrackRecord& track, int width, int height) {
  const int dx = track.X - width / 2;
  const int dy = track.Y - height / 2;
  const double r = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  if (r < kAltAzMinRadius) return std::nullopt;
  const double radialAngle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  return AltAzTrackValues{track.speed / r, AngleBetween(radialAngle, track.positionAngle)};
}

AltAzStatistics ComputeAltAzStatistics(std::span<const TrackRecord> tracks, int width, int height) {
  std::vector<double> speedOverR, deltaPa;
  for (const TrackRecord& track : tracks) {
    if (const auto v = AltAzValues(track, width, height)) {
      speedOverR.push_back(v->speedOverR);
      deltaPa.push_back(v->deltaPa);
    }
  }
  const MeanAndStd speed = Summarise(speedOverR), angle = Summarise(deltaPa);
  return {speed.mean, speed.std, angle.mean, angle.std};
}

std::string FormatAltAzStatistics(const AltAzStatistics& s) {
  return PrintfText(
      "SpeedOverR_Avg=[%f]\r\nSpeedOverR_Std=[%f]\r\nDeltaPA_Avg=[%f]\r\n"
      "DeltaPA_Std=[%f]\r\n",
      s.speedOverRMean, s.speedOverRStd, s.deltaPaMean, s.deltaPaStd);
}

std::vector<std::optional<std::uint8_t>> AltAzFilterMarks(std::span<const TrackRecord> tracks,
                                                          int width, int height, double k,
                                                          bool filterOn) {
  const AltAzStatistics statistics = ComputeAltAzStatistics(tracks, width, height);
  std::vector<std::optional<std::uint8_t>> marks;
  marks.reserve(tracks.size());
  for (const TrackRecord& track : tracks) {
    const auto v = AltAzValues(track, width, height);
    if (!v)
      marks.push_back(std::nullopt);
    else
      marks.push_back(filterOn && FitsPattern(*v, statistics, k) ? 1 : 0);
  }
  return marks;
}

bool AltAzFilter::Toggle(const ImgFrame* firstFrame, TrackFilterMarks& marks) {
  if (!firstFrame) return false;
  on_ = !on_;
  TrackNavigatorSettings settings;
  LoadTrackNavigatorSettings(settings);
  const auto decided = AltAzFilterMarks(firstFrame->tracks, firstFrame->width(),
                                        firstFrame->height(), settings.altAzThreshold, on_);
  marks.hidden.resize(decided.size(), 0);
  marks.displayed = marks.filtered = 0;
  for (std::size_t i = 0; i < decided.size(); ++i) {
    if (decided[i]) marks.hidden[i] = *decided[i];
    ++(marks.hidden[i] ? marks.filtered : marks.displayed);
  }
  return true;
}

void ShowAltAzStatistics(platform::WindowHandle owner, const ImgFrame* firstFrame) {
  if (!firstFrame) return;
  const AltAzStatistics s =
      ComputeAltAzStatistics(firstFrame->tracks, firstFrame->width(), firstFrame->height());
  platform::MessageBox(owner, FormatAltAzStatistics(s), "Statistics", platform::MB_OK);
}

}  // namespace review
