/*
 * Turns a binary list of fixed-size records into an ObservatoryList. The header's version settles
 * the entry size, where the later fields lie and whether a next id follows the entries.
 * MigrateFixedObservatoryList picks the file and checks the header against its size, then hands
 * the bytes to ParseFixedObservatoryList, which checks again and decodes. The field readers do no
 * checks of their own, so the size test has to come before any entry is decoded.
 */
#include "reports/observatory_migration.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/regular_file.h"
#include "foundation/utf16_text.h"

namespace {

// Three 32-bit integers: version, active position and count. The first entry starts right after
// them.
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kTextBytes = 100;

// Where the fields after the shared part lie in one version; -1 for a field it lacks.
struct LaterOffsets {
  // The -1 default pairs with the two-argument readers in EntryFields, which skip a negative
  // offset.
  int includeRmsTime = -1, rmsTime = -1, includeUncTime = -1, uncTime = -1;
  int gain = -1, readoutNoise = -1, thermalNoise = -1, positionPrecision = -1, uniqueId = -1;
};

// Version 0x1ffff ends in the default branch: it has none of these fields, so all offsets stay -1.
// In 0x20003 the uncTime pair takes 16 bytes, which moves the later fields, such as gain from 816
// to 832.
LaterOffsets LaterOffsetsOf(std::int32_t version) {
  switch (version) {
    case 0x20000:
      return {.gain = 744, .readoutNoise = 752, .thermalNoise = 760, .positionPrecision = 800};
    case 0x20001:
    case 0x20002:
      return {.includeRmsTime = 736,
              .rmsTime = 744,
              .gain = 816,
              .readoutNoise = 824,
              .thermalNoise = 832,
              .positionPrecision = 872,
              .uniqueId = 876};
    case 0x20003:
      return {.includeRmsTime = 736,
              .rmsTime = 744,
              .includeUncTime = 752,
              .uncTime = 760,
              .gain = 832,
              .readoutNoise = 840,
              .thermalNoise = 848,
              .positionPrecision = 888,
              .uniqueId = 892};
    default:
      return {};
  }
}

// These versions store 4 more bytes after the last entry. This is the sole difference between
// 0x20001 and 0x20002, whose entries are laid out alike.
bool HasTrailingNextId(std::int32_t version) {
  return version == 0x20002 || version == 0x20003;
}

// Fields of one entry read at their offsets; the caller checked that the entry is whole.
class EntryFields {
 public:
  explicit EntryFields(std::span<const unsigned char> entry) : entry_(entry) {}
  // The result is dereferenced unchecked, so offset plus field size must lie within the entry.
  std::int32_t Int(std::size_t offset) const { return *Reader(offset).Int32(); }
  double Real(std::size_t offset) const { return *Reader(offset).Double(); }
  bool Flag(std::size_t offset) const { return *Reader(offset).Byte() != 0; }
  // Texts of the older lists may be in a single-byte code page; one that is not UTF-8 is read
  // as Latin-1.
  std::u16string WideText(std::size_t offset) const {
    ByteReader r = Reader(offset);
    std::string text;
    ReadTextField(r, kTextBytes, text);
    std::u16string wide = Utf8ToUtf16(text);
    // Text that is not valid UTF-8 does not survive the trip to UTF-16 and back unchanged, which
    // is how the code page case is noticed.
    if (Utf16ToUtf8(wide) == text) return wide;
    wide.clear();
    // The step through unsigned char matters where char is signed: byte E9 would otherwise widen
    // to FFE9 instead of 00E9.
    for (const char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return wide;
  }
  std::string Text(std::size_t offset) const {
    // Converting can lengthen a text: 99 Latin-1 bytes of E9 become 198 in UTF-8, and the cut
    // leaves 49 whole characters, 98 bytes.
    return std::string(CutUtf8(Utf16ToUtf8(WideText(offset)), kTextBytes - 1));
  }
  // A negative offset leaves out as it was, so the default set beforehand stays.
  void Int(int offset, int& out) const {
    if (offset >= 0) out = Int(static_cast<std::size_t>(offset));
  }
  void Real(int offset, double& out) const {
    if (offset >= 0) out = Real(static_cast<std::size_t>(offset));
  }
  void Flag(int offset, bool& out) const {
    if (offset >= 0) out = Flag(static_cast<std::size_t>(offset));
  }

 private:
  ByteReader Reader(std::size_t offset) const { return ByteReader(entry_.subspan(offset)); }
  std::span<const unsigned char> entry_;
};

// Must list the same versions as LaterOffsetsOf; a version without a size here is refused by
// ReadHeader.
std::optional<std::size_t> EntryBytes(std::int32_t version) {
  switch (version) {
    case 0x1ffff:
      return 1816;
    case 0x20000:
      return 1840;
    case 0x20001:
    case 0x20002:
      return 1912;
    case 0x20003:
      return 1928;
    default:
      return std::nullopt;
  }
}

struct FixedListHeader {
  std::int32_t version = 0;
  std::int32_t activePosition = 0;
  std::size_t count = 0;
  std::size_t entryBytes = 0;
  std::uint64_t fileBytes = 0;  // what the version and count call for
};

// Nothing for an unknown version or a count outside 1 to kMaxFixedObservatoryCount.
std::optional<FixedListHeader> ReadHeader(std::span<const unsigned char> bytes) {
  ByteReader in(bytes);
  const auto version = in.Int32();
  const auto activePosition = in.Int32();
  const auto count = in.Int32();
  if (!version || !activePosition || !count) return std::nullopt;
  const std::optional<std::size_t> entryBytes = EntryBytes(*version);
  if (!entryBytes || *count < 1 || *count > kMaxFixedObservatoryCount) return std::nullopt;
  FixedListHeader h{*version, *activePosition, static_cast<std::size_t>(*count), *entryBytes};
  // Two entries of version 0x20003 call for 12 + 2 * 1928 + 4 = 3872 bytes.
  h.fileBytes =
      kHeaderBytes + std::uint64_t{h.count} * h.entryBytes + (HasTrailingNextId(h.version) ? 4 : 0);
  return h;
}

Observatory DecodeEntry(std::span<const unsigned char> entry, const LaterOffsets& later) {
  const EntryFields f(entry);
  Observatory o;
  // Defaults come first because no version stores all fields; those not read below keep them. The
  // offsets written out as numbers are shared by all versions.
  SetDefaultObservatory(o);
  o.status = f.Int(0);
  o.focalRatio = f.Text(4);
  o.aperture = f.Real(104);
  o.telescopeDesign = f.Text(112);
  o.height = f.Real(216);
  o.latHemisphere = f.Int(224);
  o.latitude = f.Real(232);
  o.lonHemisphere = f.Int(240);
  o.longitude = f.Real(248);
  o.name = f.Text(256);
  o.mpcCode = f.Text(356);
  o.label = f.WideText(456);
  CameraTiming& t = o.timing;
  t.timestampPrecision = f.Int(712);
  t.dateObsOffset = f.Real(720);
  t.enableDateObsOffset = f.Flag(728);
  t.dateObsReference = f.Int(732);
  f.Flag(later.includeRmsTime, t.includeRmsTime);
  f.Real(later.rmsTime, t.rmsTime);
  f.Flag(later.includeUncTime, t.includeUncTime);
  f.Real(later.uncTime, t.uncTime);
  f.Real(later.gain, t.cameraGain);
  f.Real(later.readoutNoise, t.readoutNoise);
  f.Real(later.thermalNoise, t.thermalNoise);
  f.Int(later.positionPrecision, t.positionPrecision);
  f.Int(later.uniqueId, o.uniqueId);
  return o;
}

}  // namespace

bool ParseFixedObservatoryList(std::span<const unsigned char> bytes, ObservatoryList& list) {
  list.Clear();
  // Clear keeps the ids, so they are reset here, before the first return.
  list.activeId = -1;
  list.nextId = kFirstObservatoryId;
  const std::optional<FixedListHeader> h = ReadHeader(bytes);
  // Makes the unchecked reads below valid. Surplus bytes at the end are accepted.
  if (!h || bytes.size() < h->fileBytes) return false;

  const LaterOffsets later = LaterOffsetsOf(h->version);
  std::vector<Observatory> entries;
  entries.reserve(h->count);
  for (std::size_t i = 0; i < h->count; ++i) {
    entries.push_back(
        DecodeEntry(bytes.subspan(kHeaderBytes + i * h->entryBytes, h->entryBytes), later));
  }
  int nextId = kFirstObservatoryId;
  if (HasTrailingNextId(h->version)) {
    ByteReader tail(bytes.subspan(kHeaderBytes + h->count * h->entryBytes));
    nextId = *tail.Int32();
  }
  // Has to run before the active id is taken, since the active entry may be one that gets its id
  // here. Stored ids 1200 and 0 with next id 1300 give 1200 and 1300, leaving 1301.
  for (Observatory& entry : entries) {
    if (entry.uniqueId == 0) entry.uniqueId = nextId++;
  }
  if (h->activePosition >= 0 && static_cast<std::size_t>(h->activePosition) < h->count) {
    list.activeId = entries[static_cast<std::size_t>(h->activePosition)].uniqueId;
  }
  list.entries = std::move(entries);
  list.nextId = nextId;
  return true;
}

// The early returns leave list untouched; it is reset once parsing starts.
bool MigrateFixedObservatoryList(ObservatoryList& list) {
  std::string path = DataFolderFile("/" + std::string(kFixedObservatoryListName));
  if (path.empty()) return false;
  // The older name is tried just when the newer file is absent. A newer file that fails to parse
  // does not lead back to it.
  if (!FileExists(path)) {
    const std::string older = DataFolderFile("/" + std::string(kOldFixedObservatoryListName));
    if (FileExists(older)) path = older;
  }
  const std::optional<RegularFile> file = OpenRegularFile(path);
  if (!file) return false;
  std::array<unsigned char, kHeaderBytes> head{};
  if (!ReadFullyAt(file->fd.get(), 0, head)) return false;
  const std::optional<FixedListHeader> h = ReadHeader(head);
  // Comparing with the real file size before allocating keeps a large count in a short file from
  // claiming memory for entries that are not there.
  if (!h || h->fileBytes > file->size) return false;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(h->fileBytes));
  return ReadFullyAt(file->fd.get(), 0, bytes) && ParseFixedObservatoryList(bytes, list);
}
