/*
 * Converts the merge settings to and from a fixed binary record kept in the data folder. Encoding
 * and decoding must go through the fields in the same order, since the record carries no field
 * tags.
 */
#include "improc/merge_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/settings_merge_images.dat";

}  // namespace

std::vector<unsigned char> EncodeMergeSettingsFile(const MergeSettings& s) {
  ByteWriter w;
  w.Int32(kMergeSettingsVersion);
  w.Double(s.maxDeltaTime);
  w.Int32(s.threads);
  w.Bytes(s.reserved);
  return w.Take();
}

std::optional<MergeSettings> DecodeMergeSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // A missing version word compares unequal too. The size check is what makes the unchecked
  // dereferences below valid.
  if (r.Int32() != kMergeSettingsVersion || r.remaining() < kMergeSettingsBytes)
    return std::nullopt;
  MergeSettings s;
  s.maxDeltaTime = *r.Double();
  s.threads = *r.Int32();
  r.Bytes(s.reserved);
  return s;
}

bool LoadMergeSettings(MergeSettings& settings) {
  // Reset first, so that each failing return leaves the defaults.
  settings = MergeSettings{};
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kMergeSettingsBytes);
  if (!bytes) return false;
  std::optional<MergeSettings> read = DecodeMergeSettingsFile(*bytes);
  if (!read) return false;
  settings = *read;
  return true;
}

bool SaveMergeSettings(const MergeSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeMergeSettingsFile(settings));
}
