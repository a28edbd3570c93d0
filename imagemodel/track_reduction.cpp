#include "imagemodel/track_reduction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kEdge = 15;
constexpr int kHalfSquare = 15;

// The offset travelled in half the run along one axis; nothing when it has no pixel value
// (a zero mean rate, or one too large to be a pixel position).
std::optional<int> MidPosition(double halfSpan, double rate, double rateEnd, int start) {
  const double position = halfSpan / ((rate + rateEnd) / 2.0) + start;
  if (!std::isfinite(position) || position <= std::numeric_limits<int>::min() ||
      position >= std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(position);
}

}  // namespace

double TrackQuality(double peak, double spread) {
  return spread >= 1.0 ? peak / std::sqrt(spread) : 0.0;
}

TrackRecord TrackFromDetection(const DetectionRecord& d) {
  TrackRecord t;
  t.knownObjectDistance = 1e9;
  t.reviewValue1 = -1.0;
  t.reviewValue2 = -1.0;
  t.Spread = d.Spread;
  t.Peak = d.Peak;
  t.Quality = TrackQuality(d.Peak, d.Spread);
  t.RateX = d.RateX;
  t.RateY = d.RateY;
  t.RateXEnd = d.RateXEnd;
  t.RateYEnd = d.RateYEnd;
  t.X = d.X;
  t.Y = d.Y;
  t.trackNumber = -1;
  return t;
}

bool CompareTracksByQualityDesc(const TrackRecord& a, const TrackRecord& b) {
  return a.Quality > b.Quality;
}

void BuildTracksFromDetections(std::span<const DetectionRecord> detections, TrackList& tracks) {
  tracks.reserve(tracks.size() + detections.size());
  for (const DetectionRecord& d : detections) tracks.push_back(TrackFromDetection(d));
  std::stable_sort(tracks.begin(), tracks.end(), CompareTracksByQualityDesc);
}

OccupancyMap::OccupancyMap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bits_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

bool OccupancyMap::IsOccupied(int x, int y, std::uint8_t bit) const {
  if (x < kEdge || x >= width_ - kEdge || y < kEdge || y >= height_ - kEdge) return false;
  for (int row = y - kHalfSquare; row <= y + kHalfSquare; ++row) {
    const std::uint8_t* line = bits_.data() + static_cast<std::size_t>(row) * width_;
    for (int col = x - kHalfSquare; col <= x + kHalfSquare; ++col)
      if (line[col] & bit) return true;
  }
  return false;
}

void OccupancyMap::Mark(int x, int y, std::uint8_t bit) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
  bits_[static_cast<std::size_t>(y) * width_ + x] |= bit;
}

void ReduceTracks(const ReductionFrame& frame, std::int32_t maxTracks, TrackList& tracks) {
  const double half = frame.runSpanSeconds / 2.0;
  OccupancyMap map(frame.width, frame.height);
  TrackList kept;
  for (const TrackRecord& t : tracks) {
    const std::optional<int> midX = MidPosition(half, t.RateX, t.RateXEnd, t.X);
    const std::optional<int> midY = MidPosition(half, t.RateY, t.RateYEnd, t.Y);
    const bool hasMid = midX && midY;
    if (map.IsOccupied(t.X, t.Y, OccupancyMap::kStartBit) ||
        (hasMid && map.IsOccupied(*midX, *midY, OccupancyMap::kMidBit)))
      continue;
    map.Mark(t.X, t.Y, OccupancyMap::kStartBit);
    if (hasMid) map.Mark(*midX, *midY, OccupancyMap::kMidBit);
    kept.push_back(t);
  }
  if (kept.size() > static_cast<std::size_t>(std::max(maxTracks, 0)))
    kept.resize(static_cast<std::size_t>(std::max(maxTracks, 0)));
  tracks = std::move(kept);
}

void ClearTrackList(TrackList& list) {
  list.clear();
  list.shrink_to_fit();
}
