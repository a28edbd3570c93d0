/*
 * Stores the pseudo flat settings as a version number followed by a fixed record. Encode and
 * Decode must keep the same field order and widths, while Load and Save add the file access.
 */
#include "improc/pseudo_flat_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/conf_pseudo_flat.dat";
// The record without its version: 1 flag byte, 3 padding bytes and four 4-byte integers.
constexpr std::size_t kRecordBytes = 20;

}  // namespace

std::vector<unsigned char> EncodePseudoFlatSettingsFile(const PseudoFlatSettings& s) {
  ByteWriter w;
  w.Int32(kPseudoFlatSettingsVersion);
  w.Byte(s.keepBackgroundLevel);
  w.Zeros(3);
  w.Int32(s.newBackgroundLevel);
  w.Int32(s.orderStatistic);
  w.Int32(s.windowWidth);
  w.Int32(s.passes);
  return w.Take();
}

std::optional<PseudoFlatSettings> DecodePseudoFlatSettingsFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // The version is read first, so remaining() counts the record alone. This check is what allows
  // the unchecked dereferences below.
  if (r.Int32() != kPseudoFlatSettingsVersion || r.remaining() < kRecordBytes) return std::nullopt;
  PseudoFlatSettings s;
  s.keepBackgroundLevel = *r.Byte() != 0;
  r.Skip(3);
  s.newBackgroundLevel = *r.Int32();
  s.orderStatistic = *r.Int32();
  s.windowWidth = *r.Int32();
  s.passes = *r.Int32();
  return s;
}

bool LoadPseudoFlatSettings(PseudoFlatSettings& settings) {
  const auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kRecordBytes);
  if (!bytes) return false;
  const auto decoded = DecodePseudoFlatSettingsFile(*bytes);
  if (!decoded) return false;
  // Assigned only after a full decode, so a failure leaves the caller's values alone.
  settings = *decoded;
  return true;
}

bool SavePseudoFlatSettings(const PseudoFlatSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodePseudoFlatSettingsFile(settings));
}
