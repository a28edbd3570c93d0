#pragma once
// requested-objects.dat: the objects of an ephemeris or precise-position request, one 376-byte
// record each, built from a requested orbit or from element-database records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/orbit_record.h"
#include "orbits/compute_request.h"

inline constexpr std::size_t kRequestedObjectBytes = 376;
inline constexpr std::int32_t kRequestedMeanAnomaly = 100;
inline constexpr std::int32_t kRequestedPerihelion = 200;
inline constexpr std::int32_t kRequestedStateVector = 700;

struct RequestedObject {
  std::int32_t kind = 0;          // 100, 200, 700 or the OrbitRecord's kind
  std::string packedDesignation;  // at most 11 bytes
  std::string numberText;         // at most 11 bytes
  std::string name;               // at most 51 bytes
  double epoch = 0.0;             // Julian Date
  double perihelionJd = 0.0;      // Julian Date
  double q = 0.0;
  // M, a, e, i, argument of perihelion, node; kind 700: the state vector.
  std::array<double, 6> elements = {};
  std::int16_t epochYear = 0, epochMonth = 0, epochDay = 0;
  float h = 0.0f, g = 0.0f;
  std::int16_t positionValid = 0;
};

struct RequestedObjects {
  std::vector<RequestedObject> objects;
  std::string objectName;  // what the upload names
};

RequestedObjects TargetElementsToRequestedObject(const TargetElements& target);
RequestedObjects OrbitRecordsToRequestedObjects(std::span<const OrbitRecord* const> records);

std::vector<unsigned char> EncodeRequestedObject(const RequestedObject& object);
// int32 0x1ffff, int32 count, the records.
std::vector<unsigned char> EncodeRequestedObjects(std::span<const RequestedObject> objects);
