/*
 * Decides which tracks a filter hides, and converts the filter settings to and from one binary
 * file. Marking runs from FilterTracks through HidesTrack and CriterionHides down to
 * CriterionHolds, which compares one track value with one range. EncodeTrackFilterFile and
 * ReadConfig must agree on field order and widths, because the file carries no tags or separators.
 * A file is accepted as a whole or the settings fall back to their defaults.
 */
#include "review/track_filter.h"

#include <algorithm>
#include <utility>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/record_fields.h"

namespace review {
namespace {

// Label, creation time and criteria count.
constexpr std::size_t kFilterHeadBytes = kFilterLabelBytes + 8 + 4;
constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

// Both bounds count as inside. A NaN bound, or a min above max, holds nothing, which is why
// position angles have their own test below.
bool InRange(double value, double min, double max) {
  return min <= value && value <= max;
}

// With 350 to 10, an angle of 355 passes the first comparison and 5 the second, while 180 fails
// both. Equal bounds such as 40 to 40 hold every angle.
bool PaInRange(double value, double min, double max) {
  if (max > min) return InRange(value, min, max);
  return value >= min || value <= max;
}

// Classes 0 and 1 both give level 0, and class 4 gives 3. Without the clamp, class 0 would become
// -1 and fall below a range that starts at 0.
int ConfidenceLevel(const TrackRecord& track) {
  return std::max(track.confidenceClass - 1, 0);
}

bool ReadCriterion(ByteReader& r, TrackFilterCriterion& out) {
  CriterionBytes bytes;
  if (!r.Bytes(bytes)) return false;
  out = DecodeCriterion(bytes);
  return true;
}

bool ReadFilter(ByteReader& r, TrackFilter& out) {
  // This one check covers label, time and count together, so the reads dereferenced below have
  // their bytes.
  if (r.remaining() < kFilterHeadBytes) return false;
  ReadTextField(r, kFilterLabelBytes, out.label);
  out.createdUtc = *r.Int64();
  const std::int32_t count = *r.Int32();
  // Tested before the resize so that a damaged count cannot ask for more criteria than the file
  // holds. The product is taken in 64 bits, where no int32 count overflows it. Passing it also
  // means every ReadCriterion below has its 40 bytes, so those results are not checked.
  if (count < 0 || static_cast<std::uint64_t>(count) * kCriterionBytes > r.remaining())
    return false;
  out.criteria.resize(static_cast<std::size_t>(count));
  for (TrackFilterCriterion& c : out.criteria) ReadCriterion(r, c);
  return true;
}

bool ReadConfig(ByteReader& r, TrackFilterConfig& config) {
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version != kTrackFilterFileVersion || !ReadCriterion(r, config.pending))
    return false;
  const std::optional<std::int32_t> selected = r.Int32();
  const std::optional<std::uint8_t> applied = r.Byte();
  const std::optional<std::int32_t> count = r.Int32();
  // A filter takes at least 256 + 8 + 4 = 268 bytes, so a count of 2 needs 536 bytes left.
  // ReadFilter checks again, since criteria add to that minimum.
  if (!selected || !applied || !count || *count < 0 ||
      static_cast<std::uint64_t>(*count) * kFilterHeadBytes > r.remaining())
    return false;
  config.selectedIndex = *selected;
  config.applied = *applied;
  config.filters.resize(static_cast<std::size_t>(*count));
  return std::all_of(config.filters.begin(), config.filters.end(),
                     [&r](TrackFilter& f) { return ReadFilter(r, f); });
}

}  // namespace

// The offsets must match those in DecodeCriterion. The padding fills bytes 37 to 39 and is carried
// along so that a loaded criterion is written back unchanged.
CriterionBytes EncodeCriterion(const TrackFilterCriterion& c) {
  CriterionBytes b{};
  PutField(b, 0, c.kind);
  PutField(b, 4, c.attribute);
  PutField(b, 8, c.min);
  PutField(b, 16, c.max);
  PutField(b, 24, c.confidenceMin);
  PutField(b, 28, c.confidenceMax);
  PutField(b, 32, c.number);
  PutField(b, 36, c.selected);
  PutField(b, 37, c.padding);
  return b;
}

TrackFilterCriterion DecodeCriterion(std::span<const unsigned char, kCriterionBytes> b) {
  TrackFilterCriterion c;
  c.kind = GetField<std::int32_t>(b, 0);
  c.attribute = GetField<std::int32_t>(b, 4);
  c.min = GetField<double>(b, 8);
  c.max = GetField<double>(b, 16);
  c.confidenceMin = GetField<std::int32_t>(b, 24);
  c.confidenceMax = GetField<std::int32_t>(b, 28);
  c.number = GetField<std::int32_t>(b, 32);
  c.selected = GetField<std::uint8_t>(b, 36);
  c.padding = GetField<std::array<std::uint8_t, 3>>(b, 37);
  return c;
}

bool CriterionHolds(const TrackFilterCriterion& c, const TrackRecord& track) {
  switch (c.attribute) {
    case kAttributeSpeed:
      return InRange(track.speed, c.min, c.max);
    case kAttributePA:
      return PaInRange(track.positionAngle, c.min, c.max);
    case kAttributeX:
      return InRange(track.X, c.min, c.max);
    case kAttributeY:
      return InRange(track.Y, c.min, c.max);
    case kAttributeConfidence: {
      const int level = ConfidenceLevel(track);
      return c.confidenceMin <= level && level <= c.confidenceMax;
    }
    default:
      return false;
  }
}

bool CriterionHides(const TrackFilterCriterion& c, const TrackRecord& track) {
  // CriterionHolds answers false for an unknown attribute, so without this guard an Include
  // criterion with one would hide every track.
  if (c.attribute < kAttributeSpeed || c.attribute > kAttributeConfidence) return false;
  switch (c.kind) {
    case kCriterionExclude:
      return CriterionHolds(c, track);
    case kCriterionInclude:
      return !CriterionHolds(c, track);
    default:
      return false;
  }
}

// One hiding criterion is enough, so Include ranges narrow each other: speeds 1 to 5 and 3 to 8
// leave 3 to 5.
bool TrackFilter::HidesTrack(const TrackRecord& track) const {
  return std::any_of(criteria.begin(), criteria.end(),
                     [&track](const TrackFilterCriterion& c) { return CriterionHides(c, track); });
}

// ReadConfig stores the index unchecked, so its range is tested here. The pointer refers into
// filters and may dangle once that vector changes.
const TrackFilter* TrackFilterConfig::Selected() const {
  if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= filters.size())
    return nullptr;
  return &filters[static_cast<std::size_t>(selectedIndex)];
}

TrackFilter* TrackFilterConfig::Selected() {
  return const_cast<TrackFilter*>(std::as_const(*this).Selected());
}

std::vector<unsigned char> EncodeTrackFilterFile(const TrackFilterConfig& config) {
  ByteWriter w;
  w.Int32(kTrackFilterFileVersion);
  w.Bytes(EncodeCriterion(config.pending));
  w.Int32(config.selectedIndex);
  w.Byte(config.applied);
  // The single applied byte before it puts this count at offset 49 and the first filter at 53,
  // with no alignment gap.
  w.Int32(static_cast<std::int32_t>(config.filters.size()));
  for (const TrackFilter& f : config.filters) {
    WriteTextField(w, f.label, kFilterLabelBytes);
    w.Int64(f.createdUtc);
    w.Int32(static_cast<std::int32_t>(f.criteria.size()));
    for (const TrackFilterCriterion& c : f.criteria) w.Bytes(EncodeCriterion(c));
  }
  return w.Take();
}

bool DecodeTrackFilterFile(std::span<const unsigned char> bytes, TrackFilterConfig& config) {
  config = TrackFilterConfig{};
  ByteReader r(bytes);
  if (ReadConfig(r, config)) return true;
  // ReadConfig may have filled some fields before it failed.
  config = TrackFilterConfig{};
  return false;
}

bool LoadTrackFilterConfig(TrackFilterConfig& config) {
  config = TrackFilterConfig{};
  const std::string path = DataFolderFile(kTrackFilterFile);
  if (path.empty()) return false;
  const auto bytes = ReadWholeFile(path, kMaxFileBytes);
  return bytes && DecodeTrackFilterFile(*bytes, config);
}

bool SaveTrackFilterConfig(const TrackFilterConfig& config) {
  const std::string path = DataFolderFile(kTrackFilterFile);
  return !path.empty() && WriteFileAtomic(path, EncodeTrackFilterFile(config));
}

const TrackFilter* AppliedFilter(const TrackFilterConfig& config) {
  // Any stored value other than 1, such as 2, counts as off.
  return config.applied == 1 ? config.Selected() : nullptr;
}

TrackFilterMarks FilterTracks(const TrackFilter* filter, std::span<const TrackRecord> tracks) {
  TrackFilterMarks marks;
  marks.hidden.reserve(tracks.size());
  for (const TrackRecord& t : tracks) {
    const bool hidden = filter && filter->HidesTrack(t);
    marks.hidden.push_back(hidden ? 1 : 0);
    ++(hidden ? marks.filtered : marks.displayed);
  }
  return marks;
}

// The chosen filter points into the local config, which therefore has to outlive the FilterTracks
// call.
TrackFilterMarks FilterTracksBySavedFilter(std::span<const TrackRecord> tracks) {
  TrackFilterConfig config;
  const bool loaded = LoadTrackFilterConfig(config);
  return FilterTracks(loaded ? AppliedFilter(config) : nullptr, tracks);
}

}  // namespace review
