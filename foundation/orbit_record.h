#pragma once
// One set of orbital elements of a minor planet or a comet, and its position at a date.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/orbit_position.h"

// Element kinds.
inline constexpr int kElementsMpcorb = 100;
inline constexpr int kElementsComet = 200;
inline constexpr int kElementsCustom = 300;
inline constexpr int kElementsNeocp = 400;
inline constexpr int kElementsRecent = 500;
inline constexpr int kElementsVariant = 600;

// The earliest epoch year of comet elements that get a position.
inline constexpr int kFirstCometEpochYear = 1970;

struct OrbitRecordPosition {
  double ra = 0.0;         // degrees, 0 to 360, J2000
  double dec = 0.0;        // degrees
  double magnitude = 0.0;  // kNoMagnitude for comets
  bool found = false;
};

// The element files' cache stores the 264-byte layout field by field (orbits/).
struct OrbitRecord {
  std::string packedDesignation;  // at most 11 bytes; empty for comets
  std::string numberText;         // at most 11 bytes: "(433)" as it stands, or "1P" for comets
  std::string name;               // at most 51 bytes
  int elementType = 0;
  float absoluteMagnitude = 0.0f;  // H
  float slope = 0.0f;              // G
  bool positionValid = false;      // set once a position was computed for the image set
  double epochJd = 0.0;            // key=[value] blocks and comets; 0 for MPCORB.DAT lines
  int epochYear = 0;
  int epochMonth = 0;
  int epochDay = 0;
  // Degrees, J2000 ecliptic.
  double meanAnomaly = 0.0;
  double argumentOfPerihelion = 0.0;
  double ascendingNode = 0.0;
  double inclination = 0.0;
  double eccentricity = 0.0;
  double meanMotion = 0.0;     // degrees per day
  double semiMajorAxis = 0.0;  // AU
  // Comets.
  double perihelionDistance = 0.0;  // AU
  int perihelionYear = 0;
  int perihelionMonth = 0;
  int perihelionDay = 0;
  double perihelionHours = 0.0;  // time of day, decimal hours
  int perihelionHour = 0;
  int perihelionMinute = 0;
  int perihelionSecond = 0;
  // Computed for the image set (known-object positions).
  double computedRa = 0.0;         // degrees
  double computedDec = 0.0;        // degrees
  double computedMagnitude = 0.0;  // above 100: none
  double computedSpeed = 0.0;      // arcseconds per minute
  double computedAngle = 0.0;      // position angle of the motion, degrees
  double computedDistance = 0.0;   // geocentric, AU; 0 when not computed
  // The Known Objects window's.
  double pixelX = 0.0;  // on the first frame
  double pixelY = 0.0;
  std::uint32_t displayFlags = 0;

  // date in UT; sunDistance in AU and sunLongitude (geocentric ecliptic of date) in degrees
  // for that date. Comets write their derived semi-major axis, mean motion and mean anomaly
  // back into the record.
  OrbitRecordPosition ComputePosition(const OrbitDate& date, double sunDistance,
                                      double sunLongitude);
  OrbitRecordPosition ComputeCometPosition(const OrbitDate& date, double sunDistance,
                                           double sunLongitude);
  // The same with the Sun placed once for many records (PlaceOrbitSun); withMagnitude false
  // leaves the magnitude of minor planets at kNoMagnitude too.
  OrbitRecordPosition ComputePosition(const OrbitDate& date, const OrbitSun& sun,
                                      bool withMagnitude = true);
  OrbitRecordPosition ComputeCometPosition(const OrbitDate& date, const OrbitSun& sun);

  // The elements at a TT day number (OrbitDayNumber's days), and the heliocentric position
  // they give in the J2000 ecliptic frame: nothing where ComputePosition finds none. Comets
  // write back as above.
  std::optional<HeliocentricOrbit> OrbitAt(double dayNumberTt);
  std::optional<OrbitVector> HeliocentricAt(double dayNumberTt);
  std::optional<HeliocentricOrbit> CometOrbitAt(double dayNumberTt);
};

// The path a comet of eccentricity e takes.
OrbitKind CometOrbitKind(double e);
