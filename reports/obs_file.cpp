#include "reports/obs_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "astrometry/catalog_bands.h"
#include "astrometry/star_catalog.h"
#include "astrometry/star_catalog_settings.h"
#include "foundation/printf_text.h"
#include "foundation/record_fields.h"
#include "platform/message_box.h"

namespace {

// Far beyond any real list; a larger file is refused rather than read into memory.
constexpr std::uint64_t kMaxObsFileBytes = std::uint64_t{1} << 30;

// Bytes of a stored record or star copied into the current layout.
struct ByteMove {
  std::uint16_t to;
  std::uint16_t from;
  std::uint16_t width;
};

// Records without comparison stars. The texts and the reserved bytes after them keep their
// offsets in every version.
struct RecordLayout {
  std::int32_t version;
  std::size_t bytes;
  std::span<const ByteMove> moves;
};

constexpr std::uint16_t kTextBytes = 256;

constexpr ByteMove k1ffffMoves[] = {
    {0, 0, kTextBytes}, {256, 256, 16}, {272, 256, 16}, {288, 272, 8}, {296, 272, 8},
    {304, 280, 16},     {320, 296, 8},  {328, 304, 16}, {352, 320, 8}, {376, 328, 16},
    {392, 344, 16},     {440, 360, 4},  {444, 364, 8},  {468, 372, 1}};
constexpr ByteMove k20000Moves[] = {
    {0, 0, kTextBytes}, {256, 256, 32}, {288, 288, 8}, {296, 288, 8},  {304, 296, 16},
    {320, 312, 8},      {328, 320, 16}, {352, 336, 8}, {376, 344, 16}, {392, 360, 16},
    {440, 376, 4},      {444, 380, 8},  {468, 388, 1}};
constexpr ByteMove k20001Moves[] = {
    {0, 0, kTextBytes}, {256, 256, 32}, {288, 288, 8}, {296, 288, 8},  {304, 296, 16},
    {320, 312, 8},      {328, 320, 24}, {352, 344, 8}, {376, 368, 16}, {392, 384, 16},
    {440, 432, 4},      {444, 436, 8},  {468, 444, 1}};
constexpr ByteMove k20002Moves[] = {
    {0, 0, kTextBytes}, {256, 256, 32}, {288, 288, 8},  {296, 288, 8},
    {304, 296, 16},     {320, 312, 8},  {328, 320, 24}, {352, 344, 8},
    {360, 352, 16},     {376, 368, 16}, {392, 384, 16}, {408, 400, 32},
    {440, 432, 4},      {444, 436, 8},  {452, 444, 8},  {468, 460, 1}};
constexpr ByteMove k20003Moves[] = {{0, 0, kTextBytes}, {256, 256, 204}, {468, 468, 1}};

constexpr std::array<RecordLayout, 5> kRecordLayouts = {{
    {0x1ffff, 376, k1ffffMoves},
    {0x20000, 392, k20000Moves},
    {0x20001, 448, k20001Moves},
    {0x20002, 464, k20002Moves},
    {0x20003, 472, k20003Moves},
}};

// Comparison stars of the versions that store them.
struct StarLayout {
  std::int32_t version;
  std::size_t bytes;
  std::int32_t maxCount;
  std::span<const ByteMove> moves;
  bool idsAsText;          // the two identifiers copied up to their terminators
  std::uint16_t setFlags;  // 0: as moved
};

constexpr ByteMove k20004StarMoves[] = {{32, 0, 16}, {56, 24, 8}};
constexpr ByteMove k20005StarMoves[] = {{32, 32, 72},  {104, 104, 20}, {128, 124, 2},
                                        {130, 126, 2}, {132, 128, 4},  {136, 132, 4}};
constexpr ByteMove k20006StarMoves[] = {{0, 0, kCompStarEntryBytes}};

constexpr std::array<StarLayout, 3> kStarLayouts = {{
    {0x20004, 72, 99, k20004StarMoves, false, kStarFromCatalog | kStarInMagnitudeLimits},
    {0x20005, 136, kMaxStoredCompStars, k20005StarMoves, true, 0},
    {0x20006, kCompStarEntryBytes, kMaxStoredCompStars, k20006StarMoves, false, 0},
}};

consteval bool MovesFit(std::span<const ByteMove> moves, std::size_t fromBytes,
                        std::size_t toBytes) {
  for (const ByteMove& m : moves)
    if (m.from + m.width > fromBytes || m.to + m.width > toBytes) return false;
  return true;
}
consteval bool LayoutsFit() {
  for (const RecordLayout& l : kRecordLayouts)
    if (!MovesFit(l.moves, l.bytes, kObsRecordBytes)) return false;
  for (const StarLayout& l : kStarLayouts)
    if (!MovesFit(l.moves, l.bytes, kCompStarEntryBytes)) return false;
  return true;
}
static_assert(LayoutsFit());

void ApplyMoves(std::span<const ByteMove> moves, std::span<const unsigned char> from,
                std::span<unsigned char> to) {
  for (const ByteMove& m : moves) std::memcpy(to.data() + m.to, from.data() + m.from, m.width);
}

template <class Layouts>
auto LayoutOf(const Layouts& layouts, std::int32_t version) -> decltype(&layouts[0]) {
  const auto found = std::ranges::find(layouts, version, &Layouts::value_type::version);
  return found == layouts.end() ? nullptr : &*found;
}

// What a field of an older record holds when its version did not store it.
ObsRecordBytes OldRecordBase() {
  ObsRecordFields base;
  base.rmsFit = 0.05;
  base.flux = 100.0;
  base.snr = 2.0;
  base.band = base.band2 = base.catalog = kObsCodeNotSet;
  return EncodeObsRecord(base);
}

std::optional<ObsRecord> ReadOldRecord(const RecordLayout& layout, ByteReader& in) {
  std::vector<unsigned char> stored(layout.bytes);
  if (!in.Bytes(stored)) return std::nullopt;
  ObsRecordBytes current = OldRecordBase();
  ApplyMoves(layout.moves, stored, current);
  ObsRecord record;
  static_cast<ObsRecordFields&>(record) = DecodeObsRecord(current);
  return record;
}

// A text of the old field, without what followed its terminator.
void CopyIdText(std::span<const unsigned char> from, std::span<unsigned char> to) {
  const auto end = std::ranges::find(from, '\0');
  std::copy(from.begin(), end, to.begin());
}

std::optional<CompStarEntry> ReadStar(const StarLayout& layout, ByteReader& in) {
  std::vector<unsigned char> stored(layout.bytes);
  if (!in.Bytes(stored)) return std::nullopt;
  std::array<unsigned char, kCompStarEntryBytes> entry{};
  ApplyMoves(layout.moves, stored, entry);
  if (layout.idsAsText) {
    const std::span<const unsigned char> from(stored);
    CopyIdText(from.subspan(0, sizeof CompStarEntry::id), std::span(entry).subspan(0));
    CopyIdText(from.subspan(offsetof(CompStarEntry, id2), sizeof CompStarEntry::id2),
               std::span(entry).subspan(offsetof(CompStarEntry, id2)));
  }
  if (layout.setFlags) PutField(entry, offsetof(CompStarEntry, flags), layout.setFlags);
  CompStarEntry star;
  std::memcpy(&star, entry.data(), kCompStarEntryBytes);
  return star;
}

std::optional<ObsRecord> ReadRecordWithStars(const StarLayout& layout, ByteReader& in) {
  ObsRecordBytes stored;
  if (!in.Bytes(stored)) return std::nullopt;
  const std::optional<std::int32_t> count = in.Int32();
  if (!count) return std::nullopt;
  ObsRecord record;
  static_cast<ObsRecordFields&>(record) = DecodeObsRecord(stored);
  if (*count < 1 || *count > layout.maxCount) return record;
  record.compStars.emplace();
  for (std::int32_t i = 0; i < *count; ++i) {
    std::optional<CompStarEntry> star = ReadStar(layout, in);
    if (!star) return std::nullopt;
    record.compStars->push_back(*star);
  }
  return record;
}

std::optional<ObsRecord> ReadStoredRecord(std::int32_t version, ByteReader& in) {
  if (const RecordLayout* layout = LayoutOf(kRecordLayouts, version))
    return ReadOldRecord(*layout, in);
  if (const StarLayout* layout = LayoutOf(kStarLayouts, version))
    return ReadRecordWithStars(*layout, in);
  return std::nullopt;
}

bool KnownVersion(std::int32_t version) {
  return version >= kObsFileOldestVersion && version <= kObsFileVersion;
}

}  // namespace

void WriteObsRecord(const ObsRecord& record, ByteWriter& out) {
  out.Bytes(EncodeObsRecord(record));
  const std::span<const CompStarEntry> stars =
      record.compStars ? std::span<const CompStarEntry>(*record.compStars)
                       : std::span<const CompStarEntry>{};
  const std::size_t count = std::min<std::size_t>(stars.size(), kMaxStoredCompStars);
  out.Int32(static_cast<std::int32_t>(count));
  for (const CompStarEntry& star : stars.first(count)) {
    std::array<unsigned char, kCompStarEntryBytes> bytes;
    std::memcpy(bytes.data(), &star, kCompStarEntryBytes);
    out.Bytes(bytes);
  }
}

std::vector<unsigned char> EncodeObsFile(std::span<const ObsRecord> records) {
  ByteWriter out;
  out.Int32(kObsFileVersion);
  out.Int32(static_cast<std::int32_t>(records.size()));
  for (const ObsRecord& record : records) WriteObsRecord(record, out);
  return out.Take();
}

bool WriteObsFile(std::string_view path, std::span<const ObsRecord> records) {
  return WriteFileAtomic(path, EncodeObsFile(records));
}

ObsBandDefaults ObsBandDefaultsFor(const StarCatalogSettings& settings,
                                   const StarCatalog& mainCatalog) {
  return {static_cast<std::int16_t>(GetCatalogBandForImage(settings, mainCatalog, -1)),
          static_cast<std::int16_t>(GetCatalogBand2ForImage(settings, mainCatalog.frames, -1)),
          ObsCatalogCode(settings.catalogIndex)};
}

bool ReadObsRecordVersioned(const ObsBandDefaults& defaults, ObsRecordList& list,
                            std::int32_t version, ByteReader& in) {
  std::optional<ObsRecord> record = ReadStoredRecord(version, in);
  if (!record) return false;
  if (record->band == kObsCodeNotSet) {
    record->band = defaults.band;
    record->catalog = defaults.catalog;
    record->band2 = defaults.band2;
  }
  list.push_back(std::move(*record));
  return true;
}

bool ReadObsRecordOld(ObsRecordList& list, ByteReader& in) {
  return ReadObsRecordVersioned(ObsBandDefaults{}, list, 0x20002, in);
}

bool ReadObsFile(std::string_view path, const StarCatalog& mainCatalog, ObsRecordList& list,
                 bool silent) {
  StarCatalogSettings settings;
  LoadStarCatalogSettings(settings);
  const std::optional<std::vector<unsigned char>> bytes = ReadWholeFile(path, kMaxObsFileBytes);
  if (!bytes) {
    if (!silent)
      platform::MessageBox({}, PrintfText("Unable to open '%s'", std::string(path).c_str()),
                           "Error", platform::MB_OK);
    return false;
  }
  ByteReader in(*bytes);
  const std::optional<std::int32_t> version = in.Int32();
  if (!version || !KnownVersion(*version)) {
    platform::MessageBox({}, "Incompatible file version", "Error", platform::MB_OK);
    return false;
  }
  const ObsBandDefaults defaults = ObsBandDefaultsFor(settings, mainCatalog);
  const std::int32_t count = in.Int32().value_or(0);
  for (std::int32_t i = 0; i < count; ++i)
    if (!ReadObsRecordVersioned(defaults, list, *version, in)) break;
  return true;
}
