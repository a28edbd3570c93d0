#pragma once
// The points of a satellite ephemeris as the propagation runs and the online service give them
// to the image manager, the session planner and the satellite viewer (little-endian layouts).

#include <cstddef>
#include <cstdint>

struct SatEphemerisPoint {
  float range = 0.0f;  // km from the observer
  float altitude = 0.0f;
  float azimuth = 0.0f;
  float sunAltitude = 0.0f;
  float moonAltitude = 0.0f;
  float rate = 0.0f;  // arcsec per minute
  float pa = 0.0f;    // degrees
  std::int32_t shadow = 0;
  double ra = 0.0;  // degrees, J2000
  double dec = 0.0;
};
static_assert(sizeof(SatEphemerisPoint) == 48);
static_assert(offsetof(SatEphemerisPoint, ra) == 32);

struct SatTrackPoint {
  std::uint8_t shadow = 0;
  std::uint8_t orbit = 0;  // whole periods since the run's first time, modulo 256
  std::uint8_t reserved[2] = {0, 0};
  float range = 0.0f;
  float rate = 0.0f;
  float pa = 0.0f;
  float ra = 0.0f;
  float dec = 0.0f;
  float altitude = 0.0f;
  float azimuth = 0.0f;
  float x = 0.0f;  // km, the propagator's frame
  float y = 0.0f;
  float z = 0.0f;
};
static_assert(sizeof(SatTrackPoint) == 44);
static_assert(offsetof(SatTrackPoint, range) == 4);
