#include "viewer/online_orbit_result.h"

#include "foundation/binary_io.h"
#include "imagemodel/ephemeris_sources.h"

namespace {

constexpr std::int32_t kResultVersion = 0x1FFFF;
constexpr std::int32_t kMaxRecords = 9999;
constexpr std::int32_t kMaxRecordBytes = 104857600;

}  // namespace

EphemerisList ReadOnlineOrbitEphemeris(std::span<const unsigned char> file) {
  EphemerisList points;
  ByteReader reader(file);
  const auto version = reader.Int32(), kind = reader.Int32(), count = reader.Int32(),
             maxLength = reader.Int32();
  if (!version || *version != kResultVersion || !kind || *kind != kViewerEphemerisKind || !count ||
      *count < 1 || *count > kMaxRecords || !maxLength || *maxLength < 1 ||
      *maxLength > kMaxRecordBytes)
    return points;
  for (std::int32_t i = 0; i < *count; ++i) {
    const auto length = reader.Int32();
    if (!length || *length < 0 || *length > *maxLength) break;
    const std::size_t at = reader.position();
    if (!reader.Skip(static_cast<std::size_t>(*length))) break;
    AddEphemerisPoints(file.subspan(at, static_cast<std::size_t>(*length)), points, {});
  }
  return points;
}

EphemerisValues EphemerisValuesOf(const EphemerisPoint& p) {
  const auto& v = p.values;
  EphemerisValues e;
  e.objectRa = v[kEphRa];
  e.objectDec = v[kEphDec];
  e.phase = v[7];
  e.altitude = v[kEphAltitude];
  e.azimuth = v[kEphAzimuth];
  e.earthDistance = v[kEphEarthDistance];
  e.sunDistance = v[kEphSunDistance];
  e.pabl = v[8];
  e.pabb = v[9];
  e.speed = v[kEphRate];
  e.positionAngle = v[kEphPositionAngle];
  return e;
}
