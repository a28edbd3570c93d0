#pragma once
// One detection of the synthetic tracker: a consistent peak on a motion stack, with its
// 56-byte little-endian record as worker nodes send it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::size_t kDetectionRecordBytes = 56;
// A rate of this magnitude or more stands for no motion along that axis; kNoMotionRate is the
// value written for it.
constexpr double kNoMotionThreshold = 999999999.0;
constexpr double kNoMotionRate = 1e9;

struct DetectionRecord {
  double RateX = 0.0;  // seconds per pixel, signed
  double RateY = 0.0;
  double RateXEnd = 0.0;
  double RateYEnd = 0.0;
  double Spread = 0.0;  // >= 1 for every detection the tracker makes
  std::uint16_t Peak = 0;
  std::int32_t X = 0;  // on the first frame
  std::int32_t Y = 0;

  bool operator==(const DetectionRecord&) const = default;
};

using DetectionList = std::vector<DetectionRecord>;
using DetectionRecordBytes = std::array<unsigned char, kDetectionRecordBytes>;

DetectionRecordBytes EncodeDetectionRecord(const DetectionRecord& record);
DetectionRecord DecodeDetectionRecord(std::span<const unsigned char, kDetectionRecordBytes> bytes);

// int32 count, then count records.
std::vector<unsigned char> EncodeDetectionList(std::span<const DetectionRecord> list);
// Nothing when the count is negative or more records are announced than the bytes hold.
std::optional<DetectionList> DecodeDetectionList(std::span<const unsigned char> bytes);

// The slices' detections joined in slice order, each slice's list in its own order; nothing
// is compared or combined.
DetectionList JoinDetections(std::span<const DetectionList> slices);

void ClearDetectionList(DetectionList& list);
