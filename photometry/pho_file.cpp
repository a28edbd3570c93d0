/*
 * Turns photometry sets into the bytes of a .pho file and back. Encoding writes a fixed header,
 * then each set followed by its entries, and each entry's observation if it has one. Decoding
 * takes the same order through a single ByteReader that every helper advances, so a field added or
 * moved on one side must change on the other too. The file's version picks the entry layout, and
 * older layouts are converted to the current fields on reading. A bad header gives an error text
 * and no content, while a set that fails to read ends the decoding and keeps the sets before it.
 */
#include "photometry/pho_file.h"

#include <cstring>
#include <filesystem>

#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::uint64_t kMaxPhoFileBytes = std::uint64_t{1} << 31;
// Used for the versions between the oldest and the current one: 432 bytes as today, 7 flags, one
// byte skipped, then 24 bytes of int32 fields, 464 in all.
constexpr std::size_t kOldEntryBytes = 464;
constexpr std::size_t kOldestEntryBytes = 296;
constexpr std::size_t kSetTextBytes = 256;

// The byte after the fields tells ReadPhotoEntry whether an observation follows.
void WriteEntry(ByteWriter& out, const PhotoEntry& entry) {
  out.Bytes(EncodePhotoEntry(entry));
  out.Byte(entry.obsRecord ? 1 : 0);
  if (entry.obsRecord) WriteObsRecord(*entry.obsRecord, out);
}

// Copies through memcpy because the stored offset need not be aligned for T. Nothing checks the
// range: offset + sizeof(T) must lie within from.
template <class T>
void CopyBytes(T& to, std::span<const unsigned char> from, std::size_t offset) {
  std::memcpy(&to, from.data() + offset, sizeof to);
}

// Bytes 0 to 431 as they are, the validity bytes and the six int32 fields moved to their place.
PhotoEntryFields FromOldEntry(std::span<const unsigned char> stored) {
  // Starts zeroed, so current fields that have no place in the old record read as zero.
  PhotoEntryBytes bytes{};
  std::memcpy(bytes.data(), stored.data(), 432);
  // Both moves copy a run of neighbouring fields in one go, so the seven flags from hasDistances
  // and the six int32 from imageCount must stay adjacent and in this order.
  std::memcpy(bytes.data() + offsetof(PhotoEntryFields, hasDistances), stored.data() + 432, 7);
  std::memcpy(bytes.data() + offsetof(PhotoEntryFields, imageCount), stored.data() + 440, 24);
  return DecodePhotoEntry(bytes);
}

// The width is that of the stored field, not of the destination. A text that fills its field has
// no terminating zero, so the scan also stops at width.
template <std::size_t N>
void CopyText(char (&to)[N], std::span<const unsigned char> from, std::size_t offset,
              std::size_t width) {
  std::size_t length = 0;
  while (length < width && from[offset + length] != 0) ++length;
  SetFieldText(to, std::string_view(reinterpret_cast<const char*>(from.data() + offset), length));
}

// Shares no common prefix with the current record, so each field is fetched from its own offset.
// Fields this layout does not store keep the defaults of PhotoEntryFields.
PhotoEntryFields FromOldestEntry(std::span<const unsigned char> s) {
  PhotoEntryFields e;
  CopyText(e.raText, s, 8, 48);
  CopyText(e.decText, s, 56, 48);
  CopyText(e.dateText, s, 104, 32);
  CopyText(e.bandText, s, 136, 16);
  // The order of this list is the file's order, eight bytes apart from 152: jd is number 1, at
  // 160, and magMeasured number 13, at 256. The sixteenth ends at 280, where the flags begin.
  double* first[] = {&e.midTime,      &e.jd,
                     &e.jdLtc,        &e.elapsedMinutes,
                     &e.deltaMinutes, &e.totalExposure,
                     &e.exposure,     &e.distEarth,
                     &e.airmass,      &e.phase,
                     &e.pabl,         &e.pabb,
                     &e.altitude,     &e.magMeasured,
                     &e.ra,           &e.dec};
  for (std::size_t i = 0; i < std::size(first); ++i) CopyBytes(*first[i], s, 152 + 8 * i);
  std::memcpy(&e.hasDistances, s.data() + 280, 7);
  CopyBytes(e.imageCount, s, 288);
  return e;
}

// Expects a version DecodePhoFile has already accepted, since anything that is neither the newest
// nor the oldest is taken for the 464-byte layout. The whole record is read first, so the fixed
// offsets used by the converters lie inside the buffer.
std::optional<PhotoEntryFields> ReadEntryFields(ByteReader& in, std::int32_t version) {
  const std::size_t size = version == kPhoFileVersion         ? kPhotoEntryBytes
                           : version == kPhoFileOldestVersion ? kOldestEntryBytes
                                                              : kOldEntryBytes;
  std::vector<unsigned char> stored(size);
  if (!in.Bytes(stored)) return std::nullopt;
  if (size == kPhotoEntryBytes)
    return DecodePhotoEntry(std::span<const unsigned char, kPhotoEntryBytes>(stored));
  return size == kOldEntryBytes ? FromOldEntry(stored) : FromOldestEntry(stored);
}

// Decides whether bytes read as the current observation layout make sense. A zero pixel scale
// fails, and so does a NaN in any of the three fields, because its comparisons are false.
bool PlausibleRecord(const ObsRecordFields& r) {
  return r.pixelScale >= 0.01 && r.pixelScale <= 99 && r.x >= -99000 && r.x <= 99000 &&
         r.y >= -99000 && r.y <= 99000;
}

// A record stored before records carried their layout version.
std::optional<ObsRecord> ReadUnversionedRecord(ByteReader& in, const ObsBandDefaults& defaults) {
  // Reads ahead on a copy, leaving the caller's position at the start of the record. Only a
  // plausible result moves the caller forward; otherwise the same bytes are read again in the old
  // layout.
  ByteReader probe = in;
  ObsRecordBytes stored;
  if (!probe.Bytes(stored)) return std::nullopt;
  ObsRecord record;
  static_cast<ObsRecordFields&>(record) = DecodeObsRecord(stored);
  if (PlausibleRecord(record)) {
    in = probe;
  } else {
    ObsRecordList list;
    if (!ReadObsRecordOld(list, in)) return std::nullopt;
    record = std::move(list.back());
    record.band = defaults.band;
    record.band2 = defaults.band2;
    record.catalog = defaults.catalog;
  }
  // Whichever layout matched, the record leaves with a present but empty comparison star list and
  // no aperture.
  record.compStars.emplace();
  record.photAperture = 0;
  return record;
}

bool ReadPhotoEntry(ByteReader& in, PhotoSet& set, std::int32_t version,
                    const ObsBandDefaults& defaults) {
  const std::optional<PhotoEntryFields> fields = ReadEntryFields(in, version);
  // The flag byte is read only if the fields were, so one check covers both failures.
  const std::optional<std::uint8_t> hasRecord = fields ? in.Byte() : std::nullopt;
  if (!hasRecord) return false;
  PhotoEntry entry;
  static_cast<PhotoEntryFields&>(entry) = *fields;
  if (*hasRecord != 0) {
    if (entry.recordVersion != 0) {
      ObsRecordList list;
      if (!ReadObsRecordVersioned(defaults, list, entry.recordVersion, in)) return false;
      entry.obsRecord = std::move(list.back());
    } else {
      entry.obsRecord = ReadUnversionedRecord(in, defaults);
      if (!entry.obsRecord) return false;
    }
    // The observation is now held in the current form, whatever it was stored as. The number is
    // saved with the entry and chooses the reader at the next load, so it has to match.
    entry.recordVersion = kPhotoEntryRecordVersion;
  }
  // Added only once everything was read, so a failure leaves no partial entry in the set.
  set.Add(std::move(entry));
  return true;
}

bool ReadSetText(ByteReader& in, std::string& text) {
  return ReadTextField(in, kSetTextBytes, text);
}

std::unique_ptr<PhotoSet> ReadPhotoSet(ByteReader& in, std::int32_t version,
                                       const ObsBandDefaults& defaults) {
  auto set = std::make_unique<PhotoSet>(0);
  const auto offset = in.Double();
  if (!offset || !ReadSetText(in, set->chartId) || !ReadSetText(in, set->reservedText2) ||
      !ReadSetText(in, set->reservedText3))
    return nullptr;
  set->magOffset = *offset;
  // Declarators in one declaration are evaluated from left to right, so these reads follow the
  // file's order. As arguments of one call they would have no such guarantee.
  const auto median = in.Double(), reduced = in.Double(), reserved = in.Double();
  const auto selected = in.Int32(), hasMetadata = in.Int32();
  if (!median || !reduced || !reserved || !selected || !hasMetadata) return nullptr;
  set->medianMag = *median;
  set->medianReducedMag = *reduced;
  set->reserved = *reserved;
  set->selected = *selected;
  if (*hasMetadata != 0) {
    AlcdefMetadataBytes block;
    if (!in.Bytes(block)) return nullptr;
    set->metadata = DecodeAlcdefMetadata(block);
  }
  // Set even when the file stored no block; the set then keeps the metadata it was constructed
  // with.
  set->hasMetadata = 1;
  const auto reservedInt = in.Int32(), count = in.Int32();
  if (!reservedInt || !count) return nullptr;
  // The count is taken as unsigned, so -1 becomes 4294967295. Nothing is reserved from it, and the
  // loop ends at the first entry the remaining bytes cannot supply.
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(*count); ++i)
    if (!ReadPhotoEntry(in, *set, version, defaults)) return nullptr;
  return set;
}

// Call only for a version out of range: whatever is not below the oldest is reported as above the
// newest. 0x1fffe gives "131070 < 131071".
std::string VersionError(std::int32_t version) {
  if (version < kPhoFileOldestVersion)
    return PrintfText("Unsupported version '%i'\r\n%i < %i", version, version,
                      kPhoFileOldestVersion);
  return PrintfText("Unsupported version '%i'\r\n%i > %i", version, version, kPhoFileVersion);
}

bool HasMarker(std::int32_t version) {
  return version >= 0x20001;
}

}  // namespace

// ReadPhotoSet mirrors this order field by field.
void WritePhotoSet(ByteWriter& out, const PhotoSet& set) {
  out.Double(set.magOffset);
  WriteTextField(out, set.chartId, kSetTextBytes);
  WriteTextField(out, set.reservedText2, kSetTextBytes);
  WriteTextField(out, set.reservedText3, kSetTextBytes);
  out.Double(set.medianMag);
  out.Double(set.medianReducedMag);
  out.Double(0.0);
  out.Int32(set.selected);
  // The flag follows the metadata pointer, not set.hasMetadata, so it agrees with whether the
  // block is written.
  out.Int32(set.metadata ? 1 : 0);
  if (set.metadata) out.Bytes(EncodeAlcdefMetadata(*set.metadata));
  out.Int32(0);
  out.Int32(static_cast<std::int32_t>(set.entries.size()));
  for (const auto& entry : set.entries) WriteEntry(out, *entry);
}

std::vector<unsigned char> EncodePhoFile(std::span<const PhotoSet* const> sets,
                                         const PhotoObjectData& object, std::string_view name) {
  // Fixed offsets result: version at 0, count at 4, name at 8, marker at 264, object data at 268.
  ByteWriter out;
  out.Int32(kPhoFileVersion);
  out.Int32(static_cast<std::int32_t>(sets.size()));
  WriteTextField(out, name, kPhoNameBytes);
  out.Int32(kPhoHeaderMarker);
  std::array<unsigned char, kPhotoObjectDataBytes> objectBytes;
  std::memcpy(objectBytes.data(), &object, objectBytes.size());
  out.Bytes(objectBytes);
  for (const PhotoSet* set : sets) WritePhotoSet(out, *set);
  return out.Take();
}

std::vector<unsigned char> EncodePhoFile(const PhotoSetList& sets, const PhotoObjectData& object,
                                         std::string_view name) {
  // Borrowed pointers in the list's order; the sets stay owned by the caller.
  std::vector<const PhotoSet*> all;
  for (const auto& set : sets) all.push_back(set.get());
  return EncodePhoFile(all, object, name);
}

PhoReadOutcome DecodePhoFile(std::span<const unsigned char> bytes,
                             const ObsBandDefaults& defaults) {
  ByteReader in(bytes);
  const auto version = in.Int32();
  const auto count = in.Int32();
  if (!version || !count) return {std::nullopt, "Unable to load photometry header"};
  if (*version < kPhoFileOldestVersion || *version > kPhoFileVersion)
    return {std::nullopt, VersionError(*version)};
  // The cast lets one comparison refuse negative counts as well: -1 becomes 4294967295.
  if (static_cast<std::uint32_t>(*count) > kPhoMaxSets)
    return {std::nullopt, PrintfText("Invalid number of sets: '%i'", *count)};
  PhoFileContent content;
  content.version = *version;
  content.storedSets = *count;
  if (!ReadTextField(in, kPhoNameBytes, content.name))
    return {std::nullopt, "Unable to load photometry header"};
  if (HasMarker(*version)) {
    const auto marker = in.Int32();
    PhotoObjectData object;
    std::array<unsigned char, kPhotoObjectDataBytes> objectBytes;
    if (!marker || *marker != kPhoHeaderMarker || !in.Bytes(objectBytes))
      return {std::nullopt, "Unable to load photometry header"};
    std::memcpy(&object, objectBytes.data(), objectBytes.size());
    content.objectData = object;
  }
  for (std::int32_t i = 0; i < *count; ++i) {
    std::unique_ptr<PhotoSet> set = ReadPhotoSet(in, *version, defaults);
    if (!set) {
      // After a failed set the reader need not stand at a set boundary, so no later set is tried.
      // storedSets against sets.size() shows how many are lacking.
      content.truncated = true;
      break;
    }
    content.sets.push_back(std::move(set));
  }
  return {std::move(content), {}};
}

PhoReadOutcome ReadPhoFile(std::string_view path, const ObsBandDefaults& defaults) {
  const auto bytes = ReadWholeFile(path, kMaxPhoFileBytes);
  if (!bytes)
    return {std::nullopt, PrintfText("Could not open '%s' for reading", std::string(path).c_str())};
  return DecodePhoFile(*bytes, defaults);
}

std::optional<std::string> SavePhoFile(std::string_view path, std::span<const PhotoSet* const> sets,
                                       const PhotoObjectData& object, std::string_view name) {
  // The complete file is encoded in memory before any writing starts.
  return WriteWholeFileGivingReason(path, EncodePhoFile(sets, object, name));
}

std::optional<std::string> SavePhoFile(std::string_view path, const PhotoSetList& sets,
                                       const PhotoObjectData& object, std::string_view name) {
  return WriteWholeFileGivingReason(path, EncodePhoFile(sets, object, name));
}

// Tries ".bak", then ".1.bak" to ".99.bak". It creates nothing, so the name is free only at the
// moment of the check.
std::optional<std::string> FreeBackupPath(std::string_view path) {
  std::error_code error;
  for (int n = 0; n < 100; ++n) {
    const std::string candidate =
        n == 0 ? std::string(path) + ".bak" : PrintfText("%s.%i.bak", std::string(path).c_str(), n);
    // symlink_status does not follow links, so a link whose target is gone still counts as taken.
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
      return candidate;
  }
  return std::nullopt;
}
