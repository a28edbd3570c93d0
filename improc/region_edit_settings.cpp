/*
 * Converts two small settings records to and from fixed byte layouts and keeps each record in its
 * own file in the data folder. Saving encodes the record and passes the bytes to an atomic write;
 * loading takes the head of the file, checks it and replaces the caller's record as the last step.
 * Encoder and decoder must list the same fields in the same order, since the file carries no field
 * names.
 */
#include "improc/region_edit_settings.h"

#include <string_view>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kApplyBackgroundFile = "/settings_img_apply_bkgnd.dat";
constexpr const char* kSubtractSignalFile = "/settings_img_sub_signal.dat";
// Sizes without the leading int32 version: a double, an int32 and 4 zero bytes make 16, and one
// more double makes 24.
constexpr std::size_t kApplyBackgroundBytes = 16;
constexpr std::size_t kSubtractSignalBytes = 24;

template <class Settings, class Decode>
bool LoadFile(std::string_view name, std::size_t bytes, Settings& settings, Decode decode) {
  const auto head = ReadFileHead(DataFolderFile(name), 4 + bytes);
  if (!head) return false;
  const std::optional<Settings> decoded = decode(*head);
  if (!decoded) return false;
  // Assigned after decoding has succeeded, so a failed load leaves the caller's values untouched.
  settings = *decoded;
  return true;
}

}  // namespace

std::vector<unsigned char> EncodeApplyBackgroundFile(const ApplyBackgroundSettings& s) {
  ByteWriter w;
  w.Int32(kApplyBackgroundVersion);
  w.Double(s.noiseFraction);
  w.Int32(s.scope);
  // Without this padding the record would be 12 bytes and the decoder would refuse it.
  w.Zeros(4);
  return w.Take();
}

std::optional<ApplyBackgroundSettings> DecodeApplyBackgroundFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // The version is read first, so remaining() counts the record alone; passing this test is what
  // allows the unchecked dereferences below.
  if (r.Int32() != kApplyBackgroundVersion || r.remaining() < kApplyBackgroundBytes)
    return std::nullopt;
  ApplyBackgroundSettings s;
  s.noiseFraction = *r.Double();
  s.scope = *r.Int32();
  return s;
}

std::vector<unsigned char> EncodeSubtractSignalFile(const SubtractSignalSettings& s) {
  ByteWriter w;
  w.Int32(kSubtractSignalVersion);
  w.Double(s.noiseFraction);
  w.Double(s.coefficient);
  w.Int32(s.scope);
  w.Zeros(4);
  return w.Take();
}

std::optional<SubtractSignalSettings> DecodeSubtractSignalFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kSubtractSignalVersion || r.remaining() < kSubtractSignalBytes)
    return std::nullopt;
  SubtractSignalSettings s;
  s.noiseFraction = *r.Double();
  s.coefficient = *r.Double();
  s.scope = *r.Int32();
  return s;
}

bool LoadApplyBackgroundSettings(ApplyBackgroundSettings& settings) {
  return LoadFile(kApplyBackgroundFile, kApplyBackgroundBytes, settings, DecodeApplyBackgroundFile);
}

bool SaveApplyBackgroundSettings(const ApplyBackgroundSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kApplyBackgroundFile), EncodeApplyBackgroundFile(settings));
}

bool LoadSubtractSignalSettings(SubtractSignalSettings& settings) {
  return LoadFile(kSubtractSignalFile, kSubtractSignalBytes, settings, DecodeSubtractSignalFile);
}

bool SaveSubtractSignalSettings(const SubtractSignalSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kSubtractSignalFile), EncodeSubtractSignalFile(settings));
}
