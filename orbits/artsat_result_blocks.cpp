/*
 * Decodes the binary result blocks of a satellite request, either into satellite entries or into
 * heat-map counts. For entries, the block head gives the number of records and of points per
 * record, each record starts with the same identification, and the request's kind selects the
 * layout of the rest. Records are parsed strictly in sequence through one shared reader, so each
 * layout must consume exactly its own bytes or the next record starts in the wrong place. Sizes
 * are checked before the fields are read, which is why many single reads fall back to zero without
 * a check.
 */
#include "orbits/artsat_result_blocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/time_conversions.h"
#include "orbits/result_file_reader.h"
#include "orbits/result_interleave.h"

namespace {

constexpr std::int32_t kMaxSatellites = 9'999'999;
constexpr std::size_t kIdentificationBytes = 64;
constexpr std::size_t kTleLineBytes = 100;
// The sum of the fields read for an identity: 300 bytes of text, 4 skipped, a 4-byte integer, 20
// of designator, five doubles (40), a float and an integer. It must change together with
// ParseSatIdentity.
constexpr std::size_t kIdentityBytes = 376;
// One double, seven floats, an integer and two doubles: 8 + 28 + 4 + 16.
constexpr std::size_t kEphemerisPointBytes = 56;
// Two single bytes, two bytes of padding and ten floats: 2 + 2 + 40.
constexpr std::size_t kTrackPointBytes = 44;

using TleTexts = std::array<unsigned char, 3 * kTleLineBytes>;

bool IsIdentityKind(std::int32_t kind) {
  return kind == 101 || kind == 104 || kind == 108;
}

// TLE refresh, TLE generation and GNSS check: three TLE texts and the id asked for.
bool IsTleTextKind(std::int32_t kind) {
  return kind >= 105 && kind <= 107;
}

bool IsKnownKind(std::int32_t kind) {
  return IsIdentityKind(kind) || IsTleTextKind(kind) || kind == kArtSatKindEphemeris ||
         kind == kArtSatKindViewerTrack || kind == 103;
}

// Stops at the first NUL, or takes the whole field when it has none.
std::string TextOf(std::span<const unsigned char> field) {
  const auto end = std::find(field.begin(), field.end(), 0);
  return std::string(field.begin(), end);
}

float FloatOf(ByteReader& r) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(r.Int32().value_or(0)));
}

void CopyTleTexts(const TleTexts& texts, SatEntry& entry) {
  for (std::size_t line = 0; line < 3; ++line) {
    const std::size_t at = line * kTleLineBytes;
    // Copies 99 of the 100 bytes and ends the line with a NUL, so a text that fills its field
    // loses its last character instead of running into the next line.
    std::memcpy(entry.tle.data() + at, texts.data() + at, kTleLineBytes - 1);
    entry.tle[at + kTleLineBytes - 1] = 0;
  }
}

// The entry is changed only after both the texts and the id have been read.
bool ReadTleTexts(ByteReader& r, SatEntry& entry) {
  TleTexts texts{};
  if (!r.Bytes(texts)) return false;
  const auto id = r.Int32();
  if (!id) return false;
  CopyTleTexts(texts, entry);
  entry.tleId = *id;
  return true;
}

// The three TLE texts, the catalogue number of line 1 and the catalogue values.
bool ParseSatIdentity(ByteReader& r, SatEntry& entry) {
  if (r.remaining() < kIdentityBytes) return false;
  TleTexts texts{};
  r.Bytes(texts);
  CopyTleTexts(texts, entry);
  // The catalogue number is the five characters after the line number and a space, so "1 25544U"
  // gives "25544".
  entry.tleCatalogNumber = TextOf(std::span(texts).subspan(kTleLineBytes + 2, 5));
  r.Skip(4);
  r.Int32();  // a value no satellite list shows
  std::array<unsigned char, 20> designator{};
  r.Bytes(designator);
  entry.tleIntlDesignator = TextOf(std::span(designator).first(19));
  for (double* v : {&entry.tleEpoch, &entry.tleEccentricity, &entry.tleInclination, &entry.tleRaan,
                    &entry.tleMeanMotion})
    *v = r.Double().value_or(0.0);
  entry.tleAltitude = FloatOf(r);
  // Any nonzero value becomes 1.
  entry.tleShadow = r.Int32().value_or(0) != 0 ? 1 : 0;
  return true;
}

bool ReadEphemerisPoints(ByteReader& r, std::int32_t points, SatEntry& entry) {
  // Dividing the remaining bytes avoids a product that could overflow: with 112 bytes left, 112 /
  // 56 = 2, so a claim of 3 points is refused before anything is stored.
  if (static_cast<std::uint64_t>(points) > r.remaining() / kEphemerisPointBytes) return false;
  for (std::int32_t i = 0; i < points; ++i) {
    double seconds = 0.0;
    JulianDateToTime64(r.Double().value_or(0.0), seconds);
    entry.times.push_back(seconds);
    SatEphemerisPoint p;
    for (float* v :
         {&p.range, &p.altitude, &p.azimuth, &p.sunAltitude, &p.moonAltitude, &p.rate, &p.pa})
      *v = FloatOf(r);
    p.shadow = r.Int32().value_or(0);
    p.ra = r.Double().value_or(0.0);
    p.dec = r.Double().value_or(0.0);
    entry.ephemeris.push_back(p);
  }
  return true;
}

bool ReadTrackPoints(ByteReader& r, std::int32_t points, SatEntry& entry) {
  if (static_cast<std::uint64_t>(points) > r.remaining() / kTrackPointBytes) return false;
  for (std::int32_t i = 0; i < points; ++i) {
    SatTrackPoint p;
    p.shadow = r.Byte().value_or(0);
    p.orbit = r.Byte().value_or(0);
    r.Skip(2);
    for (float* v :
         {&p.range, &p.rate, &p.pa, &p.ra, &p.dec, &p.altitude, &p.azimuth, &p.x, &p.y, &p.z})
      *v = FloatOf(r);
    entry.track.push_back(p);
  }
  return true;
}

bool ReadSatellite(ByteReader& r, std::int32_t points, std::int32_t kind, SatEntry& entry) {
  std::array<unsigned char, kIdentificationBytes> id{};
  if (!r.Bytes(id)) return false;
  const auto value = r.Int32();
  if (!value) return false;
  entry.name = TextOf(std::span(id).first(kIdentificationBytes / 2));
  entry.designation = TextOf(std::span(id).last(kIdentificationBytes / 2));
  entry.sourceKind = *value;
  // Set from the block head for every kind, also for those whose records carry no points.
  entry.timeCount = points;
  if (kind == kArtSatKindEphemeris) return ReadEphemerisPoints(r, points, entry);
  if (kind == kArtSatKindViewerTrack) return ReadTrackPoints(r, points, entry);
  if (IsTleTextKind(kind)) return ReadTleTexts(r, entry);
  if (IsIdentityKind(kind)) return ParseSatIdentity(r, entry);
  // Kind 103 ends up here: its records hold nothing after the identification.
  return true;
}

std::span<std::uint16_t, kArtSatHeatmapCells> HeatmapOf(ArtSatRequest& request) {
  // Resizing keeps counts that are already there, so several reads into one request add up. The
  // fixed-extent span needs exactly this size and is valid only until the vector is resized again.
  request.heatmap.resize(kArtSatHeatmapCells, 0);
  return std::span<std::uint16_t, kArtSatHeatmapCells>(request.heatmap.data(), kArtSatHeatmapCells);
}

}  // namespace

bool ParseArtSatBlock(std::span<const unsigned char> block, std::vector<SatEntry>& out,
                      std::int32_t kind) {
  if (!IsKnownKind(kind)) return false;
  ByteReader r(block);
  const auto magic = r.Int32(), count = r.Int32(), points = r.Int32();
  // The three reads run in order, so a value in points means that the first two succeeded as well.
  if (!points || *magic != kResultMagic || *count < 1 || *count > kMaxSatellites) return false;
  if (*points < 0) return false;
  // Records collect here first; out grows only once the last one has parsed.
  std::vector<SatEntry> entries;
  for (std::int32_t i = 0; i < *count; ++i) {
    SatEntry entry;
    if (!ReadSatellite(r, *points, kind, entry)) return false;
    entries.push_back(std::move(entry));
  }
  out.insert(out.end(), std::make_move_iterator(entries.begin()),
             std::make_move_iterator(entries.end()));
  return true;
}

bool ReadArtSatPositions(ArtSatRequest& request, std::string_view path) {
  ResultFileReader reader;
  if (!reader.Open(path, 100, 999)) return false;
  std::vector<std::vector<SatEntry>> blocks;
  for (std::int32_t b = 0; b < reader.head().blocks; ++b) {
    const auto block = reader.NextBlock();
    if (!block) break;
    std::vector<SatEntry> entries;
    // A block that fails to parse keeps its place as an empty list, while a block that cannot be
    // read ends the loop. What was gathered up to then still goes into the results.
    if (!ParseArtSatBlock(*block, entries, request.kind)) entries.clear();
    blocks.push_back(std::move(entries));
  }
  InterleaveBlocks(blocks, request.results);
  return true;
}

bool ReadArtSatHeatmapBlock(std::span<const unsigned char> block,
                            std::span<std::uint16_t, kArtSatHeatmapCells> heatmap) {
  ByteReader r(block);
  const auto magic = r.Int32();
  // Checked before the first cell changes, so a refused block adds nothing. Bytes beyond the
  // counts are ignored.
  if (!magic || *magic != kResultMagic || r.remaining() < 2 * kArtSatHeatmapCells) return false;
  for (std::uint16_t& cell : heatmap) {
    // The low byte comes first; separate declarators guarantee the order of the two reads.
    const std::uint8_t low = r.Byte().value_or(0), high = r.Byte().value_or(0);
    // Summed in a wider type so that it can't wrap: 65000 + 1000 = 66000 is stored as 65535.
    const unsigned sum = cell + static_cast<unsigned>(low | (high << 8));
    cell = static_cast<std::uint16_t>(std::min(sum, 65535u));
  }
  return true;
}

bool ReadArtSatHeatmap(ArtSatRequest& request, std::string_view path) {
  const auto heatmap = HeatmapOf(request);
  ResultFileReader reader;
  if (!reader.Open(path, 100, 999)) return false;
  for (std::int32_t b = 0; b < reader.head().blocks; ++b) {
    const auto block = reader.NextBlock();
    // Blocks ahead of the failing one have already been added and stay in the heat map.
    if (!block || !ReadArtSatHeatmapBlock(*block, heatmap)) return false;
  }
  return true;
}
