/*
 * Reads and writes whole track files through memory: Load fetches the bytes and DecodeTrackFile
 * parses them, while the save methods build the bytes with EncodeTrackFile and write them in one
 * go. The version read first decides which header fields follow and how large a record is. Records
 * older than 6013 are first rearranged into the current byte layout, so one decoder serves them
 * all. Header fields are read through a reader whose failure sticks, which lets the code read
 * several fields and test once. Fast-tracker files share the newest header and differ in their
 * records, which stay raw bytes.
 */
#include "tracker/track_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"

namespace {

// 1 GiB, the limit Load passes to ReadWholeFile.
constexpr std::uint64_t kMaxTrackFileBytes = 1ull << 30;
constexpr char kDamaged[] = "Track file is truncated or damaged";
constexpr char kBadName[] = "Track file holds an image name that is not a plain file name";

// Where an older record keeps each field; -1 = not stored.
struct OldRecordLayout {
  std::size_t size;
  int review, distance, spread, peak, quality, rateX, rateY, rateXEnd, rateYEnd, x, y, refined,
      number;
};

// Gives the record size and the byte offset of each field. The gaps in the list are the versions
// CheckVersion turns away; from 6013 on, records already have the current layout and need no
// entry.
std::optional<OldRecordLayout> OldLayout(std::int32_t version) {
  if (version == 6001)
    return OldRecordLayout{152, 16, 40, 56, 64, 96, 104, 112, -1, -1, 144, 148, -1, -1};
  if (version == 6004)
    return OldRecordLayout{176, 16, 40, 56, 64, 96, 104, 112, -1, -1, 160, 164, 168, -1};
  if (version == 6005)
    return OldRecordLayout{192, 16, 40, 56, 64, 96, 104, 112, -1, -1, 160, 164, 168, 176};
  if (version == 6006)
    return OldRecordLayout{208, 16, 40, 56, 64, 96, 104, 112, 120, 128, 176, 180, 184, 192};
  if (version >= 6007 && version <= 6009)
    return OldRecordLayout{216, 16, 48, 64, 72, 104, 112, 120, 128, 136, 184, 188, 192, 200};
  if (version == 6011 || version == 6012)
    return OldRecordLayout{224, 16, 48, 64, 72, 104, 112, 120, 128, 136, 188, 192, 196, 204};
  return std::nullopt;
}

// Call only after CheckVersion has accepted the version, since the layout is dereferenced without
// a test. The fast version must be asked for first: 7015 is also >= 6013 and would otherwise get
// the size of a normal record.
std::size_t RecordBytes(std::int32_t version) {
  if (version == kFastTrackFileVersion) return kFastTrackRecordBytes;
  if (version >= 6013) return kTrackRecordBytes;
  return OldLayout(version)->size;
}

// The first argument of copy is the offset in the current layout, the second the offset in the old
// one. A field with offset -1 is passed over and stays zero, apart from the end rates and the
// track number, which get their own defaults.
TrackRecordBytes ConvertOldRecord(std::span<const unsigned char> in, const OldRecordLayout& l) {
  TrackRecordBytes out{};
  auto copy = [&](std::size_t to, int from, std::size_t count) {
    if (from >= 0) std::memcpy(out.data() + to, in.data() + from, count);
  };
  copy(16, l.review, 16);
  copy(56, l.distance, 16);
  copy(72, l.spread, 8);
  copy(80, l.peak, 8);
  copy(88, l.quality, 8);
  copy(128, l.rateX, 8);
  copy(136, l.rateY, 8);
  // A record without end rates gets its start rates there, which means uniform motion; left at
  // zero, the end rate would contradict the start.
  copy(144, l.rateXEnd >= 0 ? l.rateXEnd : l.rateX, 8);
  copy(152, l.rateYEnd >= 0 ? l.rateYEnd : l.rateY, 8);
  copy(188, l.x, 4);
  copy(192, l.y, 4);
  copy(196, l.refined, 1);
  if (l.number >= 0) {
    copy(204, l.number, 4);
  } else {
    // Zero would be a real number, as SaveTrackList numbers from 0, so a missing track number is
    // stored as -1.
    const std::int32_t none = -1;
    std::memcpy(out.data() + 204, &none, 4);
  }
  return out;
}

TrackRecord ReadTrackRecord(std::span<const unsigned char> in, std::int32_t version) {
  TrackRecordBytes bytes{};
  if (version >= 6013)
    std::memcpy(bytes.data(), in.data(), kTrackRecordBytes);
  else
    bytes = ConvertOldRecord(in, *OldLayout(version));
  TrackRecord record = DecodeTrackRecord(bytes);
  // The match with a known object is reset whatever the file held, because a pointer means nothing
  // outside the run that made it. A loaded track therefore counts as unknown in SaveTrackList
  // until a match is set again.
  record.knownObject = nullptr;
  record.knownObjectDistance = 1e9;
  record.knownObjectSpeed = 0.0;
  record.knownObjectPA = 0.0;
  record.knownObjectMag = 0.0;
  record.word208 = 0;
  return record;
}

// Accepts a bare file name such as "img1.fits" and refuses "", ".", ".." and "a/b.fits". The
// explicit length 3 is needed so that the NUL character belongs to the refused set and does not
// end the string.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// A ByteReader that remembers the first field that did not fit.
class FieldReader {
 public:
  explicit FieldReader(std::span<const unsigned char> bytes) : in_(bytes) {}
  bool ok() const { return ok_; }
  std::size_t remaining() const { return in_.remaining(); }
  std::int32_t Int32() { return Take(in_.Int32()); }
  double Double() { return Take(in_.Double()); }
  std::uint8_t Byte() { return Take(in_.Byte()); }
  std::uint32_t UInt32() { return static_cast<std::uint32_t>(Int32()); }
  // Low byte first: 0x34 then 0x12 gives 0x1234. The two declarators are evaluated in order, which
  // one expression with two Byte() calls would not guarantee.
  std::uint16_t UInt16() {
    const std::uint8_t low = Byte(), high = Byte();
    return static_cast<std::uint16_t>(low | (high << 8));
  }
  bool Bytes(std::span<unsigned char> out) { return ok_ = ok_ && in_.Bytes(out); }
  bool Skip(std::size_t count) { return ok_ = ok_ && in_.Skip(count); }

 private:
  template <typename T>
  T Take(std::optional<T> value) {
    // Once a field has failed, later ones yield zero even if they would fit, so nothing read from
    // a shifted position is used. Callers may read on and check ok() at the end, but must check
    // before a value serves as a size or count.
    if (!value) ok_ = false;
    return ok_ ? *value : T{};
  }
  ByteReader in_;
  bool ok_ = true;
};

// Order of the ten SIP terms in the current block, and the seven of the 6008 block.
constexpr SipTerm kCurrentTerms[] = {kSip00, kSip01, kSip02, kSip03, kSip10,
                                     kSip11, kSip12, kSip20, kSip21, kSip30};
// The terms missing here are kSip00, kSip01 and kSip10. Both arrays fix the order of the doubles
// in the file, so their entries may not be reordered.
constexpr SipTerm k6008Terms[] = {kSip02, kSip03, kSip11, kSip12, kSip20, kSip21, kSip30};

// Takes eight doubles, then the given terms for each of the A, B, AP and BP sets: 8 + 4 * 10 = 48
// doubles for the current block, 8 + 4 * 7 = 36 for the older one. Terms not listed keep what
// Clear left.
WCSSolution ReadPlateSolution(FieldReader& in, std::span<const SipTerm> terms) {
  WCSSolution s;
  s.Clear();
  for (double* v :
       {&s.CRPIX1, &s.CRPIX2, &s.CRVAL1, &s.CRVAL2, &s.CD1_1, &s.CD1_2, &s.CD2_1, &s.CD2_2})
    *v = in.Double();
  for (SipCoefficients* set : {&s.A, &s.B, &s.AP, &s.BP})
    for (SipTerm t : terms) (*set)[t] = in.Double();
  // A matrix with zero determinant has no inverse, so the step is left out for it.
  if (s.CD1_1 * s.CD2_2 - s.CD1_2 * s.CD2_1 != 0.0) s.ComputeCdInverse();
  return s;
}

// Must mirror ReadPlateSolution with kCurrentTerms, value for value.
void WritePlateSolution(ByteWriter& out, const WCSSolution& s) {
  for (double v : {s.CRPIX1, s.CRPIX2, s.CRVAL1, s.CRVAL2, s.CD1_1, s.CD1_2, s.CD2_1, s.CD2_2})
    out.Double(v);
  for (const SipCoefficients* set : {&s.A, &s.B, &s.AP, &s.BP})
    for (SipTerm t : kCurrentTerms) out.Double((*set)[t]);
}

// Returns false in every case, so a caller can set the text and leave in one statement.
bool Fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// Lets through 6001 to 6015 without the three named versions, and 7015. RecordBytes and
// ReadTrackRecord rely on this.
bool CheckVersion(std::int32_t version, std::string& error) {
  if (version == 6002 || version == 6003 || version == 6010)
    return Fail(error, "Track file versions 6002, 6003, and 6010 are no longer supported");
  if ((version < 6001 || version > kTrackFileVersion) && version != kFastTrackFileVersion) {
    char text[64];
    std::snprintf(text, sizeof text, "Unsupported track file version: '%i'", version);
    return Fail(error, text);
  }
  return true;
}

bool ReadNames(FieldReader& in, TrackFile& file, std::string& error) {
  const std::int32_t count = in.Int32();
  // Each name takes at least the four bytes of its length, so a count above remaining / 4 cannot
  // be true; with 40 bytes left, 11 names are refused before any is read.
  if (!in.ok() || count < 0 || static_cast<std::size_t>(count) > in.remaining() / 4)
    return Fail(error, kDamaged);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t length = in.Int32();
    // Checked before the string is allocated, so a damaged length cannot ask for more memory than
    // the file has bytes left.
    if (!in.ok() || length < 0 || static_cast<std::size_t>(length) > in.remaining())
      return Fail(error, kDamaged);
    std::string name(static_cast<std::size_t>(length), '\0');
    in.Bytes({reinterpret_cast<unsigned char*>(name.data()), name.size()});
    if (!IsPlainName(name)) return Fail(error, kBadName);
    file.imageNames.push_back(std::move(name));
  }
  return true;
}

void ReadMetadata(FieldReader& in, TrackFile& file, std::int32_t recordCount) {
  // A zero flag byte means no metadata and nothing more to skip. Otherwise 168 parameter bytes and
  // five int32 follow, 188 bytes in all.
  if (in.Byte() == 0 || !in.ok()) return;
  TrackFileMetadata m;
  TrackerParamsBlock params{};
  in.Bytes(params);
  m.trackerParams = params;
  for (std::int32_t* v : {&m.numVectors, &m.numImages, &m.imageWidth, &m.imageHeight, &m.runTime})
    *v = in.Int32();
  // These values are not stored in the metadata block; they are copied from the header, which must
  // have been read by now. Sensitivity is still -1 for versions before 6009.
  m.staticThreshold = file.staticThreshold;
  m.sensitivity = file.sensitivity;
  m.minThreshold = file.minThreshold;
  m.numTracks = recordCount;
  m.version = file.version;
  if (in.ok()) file.metadata = m;
}

// Versions before 6005 have none of these fields. 6005 to 6007 hold eight doubles that are
// skipped, leaving plateSolution empty; 6008 to 6013 use the seven-term block, and later ones,
// 7015 included, the ten-term block.
void ReadFrameFields(FieldReader& in, TrackFile& file) {
  const std::int32_t v = file.version;
  if (v < 6005) return;
  if (v <= 6007)
    in.Skip(8 * sizeof(double));
  else if (v <= 6013)
    file.plateSolution = ReadPlateSolution(in, k6008Terms);
  else
    file.plateSolution = ReadPlateSolution(in, kCurrentTerms);
  file.firstFrameExposure = in.Double();
  file.firstFrameTime = in.Double();
  file.firstFrameWidth = in.Int32();
  file.firstFrameHeight = in.Int32();
}

bool ReadRecords(FieldReader& in, TrackFile& file, std::int32_t count, std::string& error) {
  const std::size_t size = RecordBytes(file.version);
  // Dividing the remaining bytes avoids the overflow that count * size could bring. With 1000
  // bytes left and 504-byte records only a count of 0 or 1 passes. Bytes after the last record are
  // ignored.
  if (count < 0 || static_cast<std::size_t>(count) > in.remaining() / size)
    return Fail(error, kDamaged);
  std::vector<unsigned char> record(size);
  for (std::int32_t i = 0; i < count; ++i) {
    in.Bytes(record);
    if (file.version == kFastTrackFileVersion) {
      FastTrackRecordBlock& fast = file.fastTracks.emplace_back();
      std::copy(record.begin(), record.end(), fast.begin());
      std::fill(fast.begin() + 128, fast.begin() + 152, 0);  // KnownMatch, SatName, SatDesignation
    } else {
      file.tracks.push_back(ReadTrackRecord(record, file.version));
    }
  }
  return in.ok() || Fail(error, kDamaged);
}

}  // namespace

// Names and records are appended and fields the version lacks are left alone, so file should be
// freshly cleared, as Load does. On failure it keeps whatever was read up to that point.
bool DecodeTrackFile(std::span<const unsigned char> bytes, TrackFile& file, std::string& error,
                     std::int32_t expectedImageCount) {
  FieldReader in(bytes);
  file.version = in.Int32();
  if (!in.ok()) return Fail(error, kDamaged);
  if (!CheckVersion(file.version, error)) return false;
  const std::int32_t v = file.version;
  in.Int32();  // reserved
  file.imageCount = in.Int32();
  if (!in.ok()) return Fail(error, kDamaged);
  if (expectedImageCount != -1 && file.imageCount != expectedImageCount) {
    char text[96];
    std::snprintf(text, sizeof text, "Images in track file=[%i]\r\nExpected images=[%i]",
                  file.imageCount, expectedImageCount);
    return Fail(error, text);
  }
  // The version tests below must follow the order of the fields in the file. 7015 passes each of
  // them and so reads the same header as 6015.
  if (v >= 6012 && !ReadNames(in, file, error)) return false;
  if (v >= 6015) file.checksum = in.UInt32();
  file.staticThreshold = in.UInt16();
  file.minThreshold = in.UInt16();
  if (v >= 6009) file.sensitivity = in.Int32();
  const std::int32_t recordCount = in.Int32();
  if (v >= 6004) ReadMetadata(in, file, recordCount);
  ReadFrameFields(in, file);
  // Catches a failure in any field since the last check, before the record count is put to use.
  if (!in.ok()) return Fail(error, kDamaged);
  return ReadRecords(in, file, recordCount, error);
}

// Writes the newest header layout whatever version says, so only kTrackFileVersion and
// kFastTrackFileVersion give a file that DecodeTrackFile reads back. The version also picks which
// of the two record lists is counted and written; the other is ignored.
std::vector<unsigned char> EncodeTrackFile(const TrackFile& file, std::int32_t version,
                                           std::span<const TrackRecord> tracks,
                                           std::span<const FastTrackRecordBlock> fastTracks) {
  const bool fast = version == kFastTrackFileVersion;
  ByteWriter out;
  out.Int32(version);
  out.Int32(0);
  out.Int32(file.imageCount);
  out.Int32(static_cast<std::int32_t>(file.imageNames.size()));
  for (const std::string& name : file.imageNames) {
    out.Int32(static_cast<std::int32_t>(name.size()));
    out.Bytes({reinterpret_cast<const unsigned char*>(name.data()), name.size()});
  }
  out.Int32(static_cast<std::int32_t>(file.checksum));
  // Low byte first, as FieldReader::UInt16 reads them, with the static threshold ahead of the
  // minimum.
  for (std::uint16_t word : {file.staticThreshold, file.minThreshold}) {
    out.Byte(static_cast<std::uint8_t>(word));
    out.Byte(static_cast<std::uint8_t>(word >> 8));
  }
  out.Int32(file.sensitivity);
  out.Int32(static_cast<std::int32_t>(fast ? fastTracks.size() : tracks.size()));
  out.Byte(file.metadata ? 1 : 0);
  if (const auto& m = file.metadata) {
    // Metadata without parameters still keeps its counts: the block is written zeroed.
    out.Bytes(m->trackerParams.value_or(TrackerParamsBlock{}));
    for (std::int32_t v : {m->numVectors, m->numImages, m->imageWidth, m->imageHeight, m->runTime})
      out.Int32(v);
  }
  // This block has no presence flag, so a default solution is written when there is none; leaving
  // it out would shift the fields after it.
  WritePlateSolution(out, file.plateSolution.value_or(WCSSolution{}));
  out.Double(file.firstFrameExposure);
  out.Double(file.firstFrameTime);
  out.Int32(file.firstFrameWidth);
  out.Int32(file.firstFrameHeight);
  if (fast) {
    for (const FastTrackRecordBlock& record : fastTracks) out.Bytes(record);
  } else {
    for (const TrackRecord& record : tracks) out.Bytes(EncodeTrackRecord(record));
  }
  return out.Take();
}

void TrackFile::ClearContents() {
  *this = TrackFile{};
}

// The old contents are gone even if loading fails. On success error still holds its initial text,
// so only the return value tells the outcome.
bool TrackFile::Load(std::string_view path, std::string& error, std::int32_t expectedImageCount) {
  ClearContents();
  error = "TrackFile::Load: No error defined";
  const auto bytes = ReadWholeFile(path, kMaxTrackFileBytes);
  if (!bytes) return Fail(error, "Unable to open file for reading");
  std::string text;
  if (!DecodeTrackFile(*bytes, *this, text, expectedImageCount)) return Fail(error, text);
  return true;
}

// Writes list, not the tracks member, together with this object's header fields. The object
// changes too: version becomes 6015, even after loading an older file, and a missing plate
// solution is filled with a default one.
bool TrackFile::Save(std::string_view path, std::string& error, std::span<const TrackRecord> list) {
  version = kTrackFileVersion;
  error = "TrackFile::Save: No error defined";
  if (!plateSolution) plateSolution.emplace();
  if (auto problem = WriteWholeFileGivingReason(path, EncodeTrackFile(*this, version, list, {})))
    return Fail(error, std::move(*problem));
  return true;
}

bool TrackFile::SaveFastTracks(std::string_view path, std::string& error,
                               std::span<const FastTrackRecordBlock> list) {
  version = kFastTrackFileVersion;
  error = "TrackFile::SaveFastTracks: No error defined";
  if (!plateSolution) plateSolution.emplace();
  if (auto problem = WriteWholeFileGivingReason(path, EncodeTrackFile(*this, version, {}, list)))
    return Fail(error, std::move(*problem));
  return true;
}

// With tracks A (known), B (unknown) and C (known) and maxCount 2, the lists are A and B, A alone,
// and B alone; C is in none of them.
FilesWritten TrackFile::SaveTrackList(std::string_view allPath, std::string_view knownPath,
                                      std::string_view unknownPath, std::string& error,
                                      int maxCount, bool renumber) {
  const std::size_t count =
      maxCount < 0 ? tracks.size() : std::min(tracks.size(), static_cast<std::size_t>(maxCount));
  std::vector<TrackRecord> all, known, unknown;
  for (std::size_t i = 0; i < count; ++i) {
    // Done before the copies are made, so the files and the tracks in memory agree. The number is
    // the position in the full list, so the known and unknown files keep it and may show gaps.
    if (renumber) tracks[i].trackNumber = static_cast<std::int32_t>(i);
    all.push_back(tracks[i]);
    (tracks[i].knownObject ? known : unknown).push_back(tracks[i]);
  }
  const std::pair<std::string_view, const std::vector<TrackRecord>*> files[] = {
      {allPath, &all}, {knownPath, &known}, {unknownPath, &unknown}};
  return WriteEach(files, error, [&](std::string_view path, const std::vector<TrackRecord>& list) {
    return Save(path, error, list);
  });
}
