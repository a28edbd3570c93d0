/*
 * Places the injected target grid and converts its settings between the record and the file in the
 * data folder. Decode and Encode walk the same fields in the same order, so a change to one must
 * be made in the other.
 */
#include "tracker/test_target_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/test_target_conf.dat";

}  // namespace

TestTargetGridOrigin GridOrigin(const TestTargetSettings& s, int width, int height) {
  // For width 1000, OffsetX 50, NumX 10 and SpacingX 20 the offset point is 250 + 500 = 750, and
  // the first target lies 9 * 20 / 2 = 90 before it, at 660.
  const double halfW = width / 2.0, halfH = height / 2.0;
  return {s.OffsetX / 100.0 * halfW + halfW - (s.NumX - 1) * s.SpacingX / 2.0,
          s.OffsetY / 100.0 * halfH + halfH - (s.NumY - 1) * s.SpacingY / 2.0};
}

std::optional<TestTargetSettings> DecodeTestTargetSettingsFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // An empty result from Int32 also differs from the version, so a file too short for the word is
  // refused here. The remaining bytes are counted after that word, and the check ensures that the
  // dereferenced reads below have their data.
  if (r.Int32() != kTestTargetSettingsVersion || r.remaining() < kTestTargetSettingsBytes)
    return std::nullopt;
  TestTargetSettings s;
  s.OffsetX = *r.Double();
  s.OffsetY = *r.Double();
  s.SpacingX = *r.Int32();
  s.SpacingY = *r.Int32();
  s.NumX = *r.Int32();
  s.NumY = *r.Int32();
  s.SNR = *r.Double();
  s.FWHM = *r.Double();
  s.PixelsX = *r.Int32();
  s.PixelsY = *r.Int32();
  s.Speed = *r.Double();
  s.PA = *r.Double();
  s.UsePixelMovement = *r.Int32();
  s.SimulateStreak = *r.Byte();
  s.FwhmInPixels = *r.Byte();
  return s;
}

bool LoadTestTargetSettings(TestTargetSettings& settings) {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kTestTargetSettingsBytes);
  if (!bytes) return false;
  std::optional<TestTargetSettings> read = DecodeTestTargetSettingsFile(*bytes);
  if (!read) return false;
  // Assigned only after a complete decode, so no failure leaves a half-filled record.
  settings = *read;
  return true;
}

std::vector<unsigned char> EncodeTestTargetSettingsFile(const TestTargetSettings& s) {
  ByteWriter w;
  w.Int32(kTestTargetSettingsVersion);
  w.Double(s.OffsetX);
  w.Double(s.OffsetY);
  w.Int32(s.SpacingX);
  w.Int32(s.SpacingY);
  w.Int32(s.NumX);
  w.Int32(s.NumY);
  w.Double(s.SNR);
  w.Double(s.FWHM);
  w.Int32(s.PixelsX);
  w.Int32(s.PixelsY);
  w.Double(s.Speed);
  w.Double(s.PA);
  w.Int32(s.UsePixelMovement);
  w.Byte(s.SimulateStreak);
  w.Byte(s.FwhmInPixels);
  // The fields above take 78 bytes, so 58 zeros fill the record to 136; a new field must raise the
  // 78 by its size.
  w.Zeros(kTestTargetSettingsBytes - 78);
  return w.Take();
}

bool SaveTestTargetSettings(const TestTargetSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeTestTargetSettingsFile(settings));
}
