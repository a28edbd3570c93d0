#include "orbits/requested_object.h"

#include <algorithm>

#include "foundation/binary_io.h"

namespace {

constexpr std::int32_t kRequestMagic = 0x1ffff;

void Int16(ByteWriter& w, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  w.Byte(static_cast<std::uint8_t>(u & 0xff));
  w.Byte(static_cast<std::uint8_t>(u >> 8));
}

void Float(ByteWriter& w, float value) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::copy_n(reinterpret_cast<const unsigned char*>(&value), 4,
              reinterpret_cast<unsigned char*>(&bits));
  w.Int32(static_cast<std::int32_t>(bits));
}

RequestedObject FromOrbitRecord(const OrbitRecord& r) {
  RequestedObject o;
  o.kind = r.elementType;
  o.packedDesignation = r.packedDesignation;
  o.numberText = r.numberText;
  o.name = r.name;
  o.h = r.absoluteMagnitude;
  o.g = r.slope;
  o.epochYear = static_cast<std::int16_t>(r.epochYear);
  o.epochMonth = static_cast<std::int16_t>(r.epochMonth);
  o.epochDay = static_cast<std::int16_t>(r.epochDay);
  o.positionValid = r.positionValid ? 1 : 0;
  o.elements = {r.meanAnomaly, r.semiMajorAxis,        r.eccentricity,
                r.inclination, r.argumentOfPerihelion, r.ascendingNode};
  o.epoch = r.epochJd;
  o.q = r.perihelionDistance;
  o.perihelionJd = r.elementType == kElementsComet ? PerihelionJulianDate(r) : 0.0;
  return o;
}

}  // namespace

RequestedObjects TargetElementsToRequestedObject(const TargetElements& target) {
  const OrbitSolution& s = target.orbit;
  const auto& v = s.values;
  RequestedObject o;
  if (std::any_of(s.state.begin(), s.state.end(), [](double x) { return x != 0.0; })) {
    o.kind = kRequestedStateVector;
    o.epoch = s.stateEpochJd;
    o.perihelionJd = s.perihelionJd;
    o.elements = s.state;
    o.h = static_cast<float>(s.h);
    o.g = static_cast<float>(s.g);
  } else if (v[kElementM] != 0.0 && v[kElementA] != 0.0) {
    o.kind = kRequestedMeanAnomaly;
    o.epoch = s.epochJd;
    o.elements = {v[kElementM], v[kElementA],    v[kElementE],
                  v[kElementI], v[kElementPeri], v[kElementNode]};
    o.h = static_cast<float>(s.h);
    o.g = static_cast<float>(s.g);
  } else {
    o.kind = kRequestedPerihelion;
    o.epoch = s.epochJd;
    o.q = v[kElementQ];
    o.perihelionJd = s.perihelionJd;
    o.elements = {0.0, 0.0, v[kElementE], v[kElementI], v[kElementPeri], v[kElementNode]};
  }
  return {{o}, s.name};
}

RequestedObjects OrbitRecordsToRequestedObjects(std::span<const OrbitRecord* const> records) {
  RequestedObjects result;
  result.objectName = "multiple";
  for (const OrbitRecord* r : records)
    if (r) result.objects.push_back(FromOrbitRecord(*r));
  return result;
}

std::vector<unsigned char> EncodeRequestedObject(const RequestedObject& o) {
  ByteWriter w;
  w.Int32(o.kind);
  WriteTextField(w, o.packedDesignation, 12);
  WriteTextField(w, o.numberText, 12);
  WriteTextField(w, o.name, 52);
  w.Double(o.epoch);
  w.Double(o.perihelionJd);
  w.Double(o.q);
  for (double x : o.elements) w.Double(x);
  Int16(w, o.epochYear);
  Int16(w, o.epochMonth);
  Int16(w, o.epochDay);
  w.Zeros(2);
  Float(w, o.h);
  Float(w, o.g);
  w.Zeros(320 - 168);
  Int16(w, o.positionValid);
  w.Zeros(kRequestedObjectBytes - 322);
  return w.Take();
}

std::vector<unsigned char> EncodeRequestedObjects(std::span<const RequestedObject> objects) {
  ByteWriter w;
  w.Int32(kRequestMagic);
  w.Int32(static_cast<std::int32_t>(objects.size()));
  for (const RequestedObject& o : objects) w.Bytes(EncodeRequestedObject(o));
  return w.Take();
}
