#pragma once
// The 312-byte element-and-position record exchanged with Find_Orb: the unit of its element and
// result files and of the result list of a known-object position computation.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "foundation/orbit_record.h"

inline constexpr std::size_t kOrbitExchangeRecordBytes = 312;

using OrbitExchangeBytes = std::array<unsigned char, kOrbitExchangeRecordBytes>;

struct OrbitExchangeRecord {
  std::string packedDesignation;  // at most 11 bytes
  std::string numberText;         // at most 11 bytes
  std::string name;               // at most 51 bytes
  float absoluteMagnitude = 0.0f;
  float slope = 0.0f;
  int epochYear = 0;
  int epochMonth = 0;
  int epochDay = 0;
  bool positionValid = false;
  // Degrees, J2000 ecliptic.
  double meanAnomaly = 0.0;
  double argumentOfPerihelion = 0.0;
  double ascendingNode = 0.0;
  double inclination = 0.0;
  double eccentricity = 0.0;
  double meanMotion = 0.0;     // degrees per day
  double semiMajorAxis = 0.0;  // AU
  double epochJd = 0.0;
  double perihelionJd = 0.0;        // kind 200 only, else 0
  double perihelionDistance = 0.0;  // AU
  // Computed.
  double ra = 0.0;  // degrees; NaN when not computed
  double dec = 0.0;
  double magnitude = 0.0;  // above 100: none
  double speed = 0.0;      // arcseconds per minute
  double angle = 0.0;      // position angle of the motion, degrees
  double distance = 0.0;   // geocentric, AU; 0 when unknown
  // Filled only by the ephemeris position run; else 0.
  double sunDistance = 0.0;  // heliocentric, AU
  double phaseAngle = 0.0;   // degrees
  double pabLongitude = 0.0;
  double pabLatitude = 0.0;
  double altitude = 0.0;  // at the observatory, degrees
  double azimuth = 0.0;
  int elementType = 0;  // as in OrbitRecord
};

// Every field at its offset; texts cut to their field less the closing NUL; padding and the
// reserved bytes zero.
OrbitExchangeBytes EncodeExchangeRecord(const OrbitExchangeRecord& record);
// Texts end at their first NUL (or the field's last byte).
OrbitExchangeRecord DecodeExchangeRecord(
    std::span<const unsigned char, kOrbitExchangeRecordBytes> bytes);

// The elements and computed values; the perihelion time becomes a Julian Date for comets
// (kind 200) and 0 for every other kind.
OrbitExchangeRecord OrbitRecordToExchangeRecord(const OrbitRecord& record);
// The inverse copy. A perihelion Julian Date becomes the date and the truncated hour, minute
// and second; 0 (or one that cannot be dated) leaves them 0. The decimal time of day stays 0.
OrbitRecord ExchangeRecordToOrbitRecord(const OrbitExchangeRecord& record);

// Appends the records whose right ascension and declination are both numbers.
void ExchangeListToOrbitRecords(std::vector<OrbitRecord>& target,
                                std::span<const OrbitExchangeRecord> source);
