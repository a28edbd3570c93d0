#include "photometry/aperture_settings_file.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kShapeEnd = 88;      // the five double pairs and the shapes
constexpr std::size_t kLargeModeAt = 128;  // after 39 reserved bytes
constexpr std::size_t kOldBodyBytes = 24;

std::string SettingsPath() {
  return DataFolderFile("/" + std::string(kApertureSettingsFile));
}

void WritePair(ByteWriter& w, const ApertureSettings& s, double ApertureShape::*field) {
  w.Double(s.members[0].*field);
  w.Double(s.members[1].*field);
}

bool ReadPair(ByteReader& r, ApertureSettings& s, double ApertureShape::*field) {
  for (ApertureShape& member : s.members) {
    const auto value = r.Double();
    if (!value) return false;
    member.*field = *value;
  }
  return true;
}

constexpr double ApertureShape::*kPairs[] = {
    &ApertureShape::semiAxisA,  &ApertureShape::semiAxisB,    &ApertureShape::rotation,
    &ApertureShape::annulusGap, &ApertureShape::annulusOuter,
};

// The fields up to the shapes; the rest of the record stays as the defaults leave it.
std::optional<ApertureSettings> DecodeShapes(ByteReader& r) {
  ApertureSettings s;
  for (const auto field : kPairs)
    if (!ReadPair(r, s, field)) return std::nullopt;
  for (ApertureShape& member : s.members) member.shape = *r.Int32();
  return s;
}

std::optional<ApertureSettings> DecodeOldBody(ByteReader& r) {
  const auto radius = r.Double(), gap = r.Double(), annulus = r.Double();
  ApertureSettings s;
  for (ApertureShape& member : s.members)
    member = {*radius, *radius, 0.0, *gap, *annulus, kCircularAperture};
  return s;
}

}  // namespace

std::vector<unsigned char> EncodeApertureSettingsFile(const ApertureSettings& s) {
  ByteWriter w;
  w.Int32(kApertureSettingsVersion);
  for (const auto field : kPairs) WritePair(w, s, field);
  for (const ApertureShape& member : s.members) w.Int32(member.shape);
  w.Byte(s.comparisonUsesTarget ? 1 : 0);
  w.Zeros(kLargeModeAt - kShapeEnd - 1);
  w.Byte(s.largeApertureMode ? 1 : 0);
  w.Zeros(kApertureSettingsBytes - kLargeModeAt - 1);
  return w.Take();
}

std::optional<ApertureSettings> DecodeApertureSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const auto version = r.Int32();
  if (version == kApertureSettingsVersion24)
    return r.remaining() < kOldBodyBytes ? std::nullopt : DecodeOldBody(r);
  if (version == kApertureSettingsVersion88)
    return r.remaining() < kShapeEnd ? std::nullopt : DecodeShapes(r);
  if (version != kApertureSettingsVersion || r.remaining() < kApertureSettingsBytes)
    return std::nullopt;
  auto s = DecodeShapes(r);
  s->comparisonUsesTarget = *r.Byte() != 0;
  r.Skip(kLargeModeAt - kShapeEnd - 1);
  s->largeApertureMode = *r.Byte() != 0;
  return s;
}

bool LoadApertureSettings(ApertureSettings& settings) {
  const auto bytes = ReadFileHead(SettingsPath(), 4 + kApertureSettingsBytes);
  if (!bytes) return false;
  const auto decoded = DecodeApertureSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveApertureSettings(const ApertureSettings& settings) {
  return WriteFileAtomic(SettingsPath(), EncodeApertureSettingsFile(settings));
}
