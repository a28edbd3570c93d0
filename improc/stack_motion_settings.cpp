/*
 * Stores the stack motion settings as a version word, eight doubles and a mode byte. Encoder and
 * decoder walk the same table of member pointers, so the order of the doubles is set in one place.
 * Reordering that table changes the file layout and would need a new version.
 */
#include "improc/stack_motion_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/stack_motion_conf.dat";

// The eight doubles in their order in the file.
constexpr double StackMotionSettings::*kRates[] = {
    &StackMotionSettings::speedStart, &StackMotionSettings::speedStop,
    &StackMotionSettings::paStart,    &StackMotionSettings::paStop,
    &StackMotionSettings::xRateStart, &StackMotionSettings::xRateStop,
    &StackMotionSettings::yRateStart, &StackMotionSettings::yRateStop,
};

}  // namespace

std::vector<unsigned char> EncodeStackMotionFile(const StackMotionSettings& s) {
  ByteWriter w;
  w.Int32(kStackMotionVersion);
  for (auto field : kRates) w.Double(s.*field);
  w.Byte(s.basicMode ? 1 : 0);
  return w.Take();
}

std::optional<StackMotionSettings> DecodeStackMotionFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // The length is checked before anything is read: 4 + 8 x 8 + 1 = 69 bytes, so the dereferences
  // below find their values.
  if (bytes.size() < kStackMotionFileBytes || r.Int32() != kStackMotionVersion) return std::nullopt;
  StackMotionSettings s;
  for (auto field : kRates) s.*field = *r.Double();
  s.basicMode = *r.Byte() != 0;
  return s;
}

bool LoadStackMotionSettings(StackMotionSettings& settings) {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), kStackMotionFileBytes);
  if (!bytes) return false;
  std::optional<StackMotionSettings> read = DecodeStackMotionFile(*bytes);
  if (!read) return false;
  // Assigned as a whole after decoding succeeded, so no half-read record reaches the caller.
  settings = *read;
  return true;
}

bool SaveStackMotionSettings(const StackMotionSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeStackMotionFile(settings));
}
