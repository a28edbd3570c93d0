#pragma once
// Candidate tracks from detections: quality, best-first order, and the reduction that drops
// tracks starting or passing near a better one.

#include <cstdint>
#include <span>
#include <vector>

#include "imagemodel/detection_record.h"
#include "imagemodel/track_record.h"

using TrackList = std::vector<TrackRecord>;

// Peak / sqrt(Spread), or 0 when the spread is below 1.
double TrackQuality(double peak, double spread);

// A fresh track from one detection: no known object, distance 1e9, review values -1,
// unnumbered (-1).
TrackRecord TrackFromDetection(const DetectionRecord& detection);

bool CompareTracksByQualityDesc(const TrackRecord& a, const TrackRecord& b);

// Appends one track per detection in list order, then orders the whole list best first;
// equal qualities keep their order.
void BuildTracksFromDetections(std::span<const DetectionRecord> detections, TrackList& tracks);

// One byte per pixel of the first frame; bits mark where kept tracks start and pass mid-run.
class OccupancyMap {
 public:
  static constexpr std::uint8_t kStartBit = 2;
  static constexpr std::uint8_t kMidBit = 4;

  OccupancyMap(int width, int height);

  // False within 15 pixels of the edges; else whether the 31 x 31 square around (x, y)
  // holds the bit.
  bool IsOccupied(int x, int y, std::uint8_t bit) const;
  // Only inside the frame.
  void Mark(int x, int y, std::uint8_t bit);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> bits_;
};

struct ReductionFrame {
  int width = 0;
  int height = 0;
  double runSpanSeconds = 0.0;  // time of the last run frame minus that of the first
};

// Drops, best first, every track whose start or mid-run position lies near a kept better one,
// then keeps at most maxTracks. The list must be ordered best first.
void ReduceTracks(const ReductionFrame& frame, std::int32_t maxTracks, TrackList& tracks);

void ClearTrackList(TrackList& list);
