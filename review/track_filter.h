#pragma once
// Named filters over the candidate tracks: each is an ordered list of criteria that keep or
// hide tracks by speed, position angle, position or confidence. The filters, the chosen one,
// whether filtering is on and the editor's half-built criterion live in
// track_filter_conf.dat of the data folder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imagemodel/track_record.h"

namespace review {

inline constexpr std::int32_t kTrackFilterFileVersion = 0x1FFFF;
inline constexpr const char* kTrackFilterFile = "/track_filter_conf.dat";
inline constexpr std::size_t kCriterionBytes = 40;
inline constexpr std::size_t kFilterLabelBytes = 256;

enum CriterionKind : std::int32_t { kCriterionExclude = 0, kCriterionInclude = 1 };
enum CriterionAttribute : std::int32_t {
  kAttributeSpeed = 0,  // calcSpeed, arc seconds per minute
  kAttributePA = 1,     // calcPA, degrees; a range with max <= min wraps through 0
  kAttributeX = 2,
  kAttributeY = 3,
  kAttributeConfidence = 4,  // level 0 None .. 3 High
};

// One criterion, stored whole as a 40-byte record.
struct TrackFilterCriterion {
  std::int32_t kind = kCriterionExclude;
  std::int32_t attribute = kAttributeSpeed;
  double min = 0.0;
  double max = 0.0;
  std::int32_t confidenceMin = 0;
  std::int32_t confidenceMax = 0;
  std::int32_t number = 0;  // 1-based position in its filter
  std::uint8_t selected = 0;
  std::array<std::uint8_t, 3> padding{};

  bool operator==(const TrackFilterCriterion&) const = default;
};

using CriterionBytes = std::array<unsigned char, kCriterionBytes>;
CriterionBytes EncodeCriterion(const TrackFilterCriterion& criterion);
TrackFilterCriterion DecodeCriterion(std::span<const unsigned char, kCriterionBytes> bytes);

struct TrackFilter {
  std::string label;            // at most 255 bytes are stored
  std::int64_t createdUtc = 0;  // seconds since 1970
  std::vector<TrackFilterCriterion> criteria;
  std::int32_t number = 0;  // 1-based position in the filter list; not stored
  bool selected = false;    // row selected in the window; not stored

  // True when a criterion hides the track; a filter without criteria hides nothing.
  bool HidesTrack(const TrackRecord& track) const;

  bool operator==(const TrackFilter&) const = default;
};

struct TrackFilterConfig {
  TrackFilterCriterion pending;  // the editor's current choices
  std::int32_t selectedIndex = -1;
  std::uint8_t applied = 0;  // 1: filtering on
  std::vector<TrackFilter> filters;

  // The selected filter, or null when the index names none.
  const TrackFilter* Selected() const;
  TrackFilter* Selected();

  bool operator==(const TrackFilterConfig&) const = default;
};

// Whether the criterion's range holds the track's value (a NaN is never held).
bool CriterionHolds(const TrackFilterCriterion& criterion, const TrackRecord& track);
// An Exclude criterion hides what its range holds, an Include one what it does not; any other
// kind, or an unknown attribute, hides nothing.
bool CriterionHides(const TrackFilterCriterion& criterion, const TrackRecord& track);

std::vector<unsigned char> EncodeTrackFilterFile(const TrackFilterConfig& config);
// False, with the defaults, for another version word or a file cut short.
bool DecodeTrackFilterFile(std::span<const unsigned char> bytes, TrackFilterConfig& config);

// False, with the defaults, when the file is missing or unusable.
bool LoadTrackFilterConfig(TrackFilterConfig& config);
// False when the file could not be written; the old file then stays.
bool SaveTrackFilterConfig(const TrackFilterConfig& config);

// What a filter leaves of a track list: one mark per track (1 hidden), in list order.
struct TrackFilterMarks {
  std::vector<std::uint8_t> hidden;
  int displayed = 0;
  int filtered = 0;
};

// The filter that filtering uses: the selected one while filtering is on, else none.
const TrackFilter* AppliedFilter(const TrackFilterConfig& config);
// Marks by the given filter; without one nothing is hidden.
TrackFilterMarks FilterTracks(const TrackFilter* filter, std::span<const TrackRecord> tracks);
// Marks by the saved state: the applied filter of the file, none when the file is unusable.
// Meant for the first frame's track list; without one the navigator keeps its marks.
TrackFilterMarks FilterTracksBySavedFilter(std::span<const TrackRecord> tracks);

}  // namespace review
