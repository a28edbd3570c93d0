/*
 * Turns the stretch record into preset bytes, slider positions and render parameters. Loading
 * resets the caller's record, reads the head of the file, decodes it and copies the result only
 * when every check has passed, so a failure leaves defaults. Encoder and decoder must keep the
 * same field order and padding.
 */
#include "viewer/display_stretch_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kFlagBytes = 8;
constexpr std::size_t kTailBytes = 56;
constexpr double kSteps = 1000.0;

double InRange(double value, double low, double high, double fallback) {
  // NaN is tested first because its comparisons are all false, so std::clamp would hand it back
  // unchanged.
  return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

std::vector<unsigned char> EncodeDisplayStretchFile(const DisplayStretchSettings& s) {
  ByteWriter w;
  w.Int32(kDisplayStretchVersion);
  w.Byte(s.hyperbolic);
  w.Zeros(kFlagBytes - 1);
  w.Double(s.blackFactor);
  w.Double(s.whiteControl);
  w.Double(s.strength);
  w.Zeros(kTailBytes);
  return w.Take();
}

std::optional<DisplayStretchSettings> DecodeDisplayStretchFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // An empty read also compares unequal to the version, so a file under four bytes is refused
  // here. The size test (8 + 3 x 8 + 56 = 88) lets the reads below be dereferenced without checks.
  if (r.Int32() != kDisplayStretchVersion || r.remaining() < kDisplayStretchRecordBytes)
    return std::nullopt;
  const DisplayStretchSettings defaults;
  DisplayStretchSettings s;
  s.hyperbolic = *r.Byte() != 0 ? 1 : 0;
  r.Skip(kFlagBytes - 1);
  s.blackFactor = InRange(*r.Double(), 0.0, 2.0, defaults.blackFactor);
  s.whiteControl = InRange(*r.Double(), 0.0, 2.0, defaults.whiteControl);
  s.strength = InRange(*r.Double(), -5.0, 5.0, defaults.strength);
  return s;
}

bool LoadDisplayStretchPreset(DisplayStretchSettings& settings) {
  settings = DisplayStretchSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kDisplayStretchFile),
                                  sizeof(std::int32_t) + kDisplayStretchRecordBytes);
  if (!bytes) return false;
  const auto decoded = DecodeDisplayStretchFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveDisplayStretchPreset(const DisplayStretchSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kDisplayStretchFile), EncodeDisplayStretchFile(settings));
}

double StretchLevelOfPosition(int position) {
  return position / kSteps;
}

int PositionOfStretchLevel(double value) {
  return static_cast<int>(value * kSteps);
}

double StretchStrengthOfPosition(int position) {
  return (position / kSteps - 1.0) * 5.0;
}

int PositionOfStretchStrength(double value) {
  return static_cast<int>((value / 5.0 + 1.0) * kSteps);
}

DisplayStretch DeriveDisplayStretch(const DisplayStretchSettings& settings) {
  DisplayStretch d;
  d.blackFactor = settings.blackFactor;
  // Control 1 gives 10000 and 2 gives 640000. Without the floor at 0, the even power would turn a
  // negative control into a positive level.
  d.white = std::pow(std::max(0.0, settings.whiteControl), 6.0) * 10000.0;
  // Strength 0 gives 3125 x 100 = 312500; strength -5 gives beta 0 and therefore asinhNorm 0.
  d.beta = std::pow(settings.strength + 5.0, 5.0) * 100.0;
  d.asinhNorm = std::asinh(d.beta);
  return d;
}
