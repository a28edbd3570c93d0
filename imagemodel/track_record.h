#pragma once
// One candidate track of the synthetic tracker, and its 224-byte little-endian record as
// stored whole in track files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr std::size_t kTrackRecordBytes = 224;

// A new record is all zeros, as a cleared 224-byte record.
struct TrackRecord {
  // The matched known object, set by known-object matching; never stored meaningfully.
  const void* knownObject = nullptr;
  double knownObjectDistance = 0.0;  // "ObjDist"; 1e9 when none
  double reviewValue1 = 0.0;
  double reviewValue2 = 0.0;
  double knownObjectSpeed = 0.0;  // "ObjSpeed"
  double knownObjectPA = 0.0;     // "ObjPA"
  double knownObjectMag = 0.0;    // "ObjMag"
  double distance = 0.0;          // "Distance" from the navigator's last chosen point
  std::uint64_t word64 = 0;
  double Spread = 0.0;
  double Peak = 0.0;
  double Quality = 0.0;
  double refinedRateX = 0.0, refinedRateY = 0.0, refinedRateXEnd = 0.0, refinedRateYEnd = 0.0;
  // Seconds per pixel, signed.
  double RateX = 0.0, RateY = 0.0, RateXEnd = 0.0, RateYEnd = 0.0;
  double speed = 0.0;                // arcsec per minute, cached by the review windows
  double positionAngle = 0.0;        // degrees, cached by the review windows
  std::int32_t confidenceClass = 0;  // 0 "---", 1 None, 2 Low, 3 Med, 4 High
  std::int32_t refinedX = 0, refinedY = 0;
  std::int32_t X = 0, Y = 0;  // on the first frame
  std::uint8_t refined = 0;
  std::int32_t trackNumber = 0;  // -1 until numbered
  std::uint64_t word208 = 0;
  std::uint64_t word216 = 0;

  // Review state, kept in memory only.
  std::int32_t Num = 0;       // 1-based place in the list at the navigator's last refresh
  std::int32_t marked = 0;    // chosen for the operation under way
  std::int32_t filtered = 0;  // non-zero hides the track from the navigator's list

  bool operator==(const TrackRecord&) const = default;
};

using TrackRecordBytes = std::array<unsigned char, kTrackRecordBytes>;

// The pointer word is written as 0: a stored address means nothing to a reader.
TrackRecordBytes EncodeTrackRecord(const TrackRecord& record);
// The pointer word is read as no known object.
TrackRecord DecodeTrackRecord(std::span<const unsigned char, kTrackRecordBytes> bytes);
