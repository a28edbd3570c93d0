#include "orbits/orbit_exchange_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "foundation/record_fields.h"
#include "foundation/time_conversions.h"
#include "orbits/element_head.h"

namespace {

using Bytes = std::span<const unsigned char, kOrbitExchangeRecordBytes>;

double PerihelionJulianDate(const OrbitRecord& r) {
  if (r.elementType != kElementsComet) return 0.0;
  return DateToJulianDate(r.perihelionYear, r.perihelionMonth, r.perihelionDay, r.perihelionHour,
                          r.perihelionMinute, r.perihelionSecond);
}

void SetPerihelionDate(OrbitRecord& r, double jd) {
  if (jd == 0.0) return;
  const std::optional<CalendarDateTime> t = JulianDateToDateTime(jd);
  if (!t) return;
  r.perihelionYear = t->year;
  r.perihelionMonth = t->month;
  r.perihelionDay = t->day;
  r.perihelionHour = t->hour;
  r.perihelionMinute = t->minute;
  r.perihelionSecond = static_cast<int>(t->seconds);
}

// The fields both records name alike.
template <class To, class From>
void CopyElements(To& t, const From& s) {
  t.packedDesignation = s.packedDesignation;
  t.numberText = s.numberText;
  t.name = s.name;
  t.elementType = s.elementType;
  t.absoluteMagnitude = s.absoluteMagnitude;
  t.slope = s.slope;
  t.epochYear = s.epochYear;
  t.epochMonth = s.epochMonth;
  t.epochDay = s.epochDay;
  t.positionValid = s.positionValid;
  t.meanAnomaly = s.meanAnomaly;
  t.argumentOfPerihelion = s.argumentOfPerihelion;
  t.ascendingNode = s.ascendingNode;
  t.inclination = s.inclination;
  t.eccentricity = s.eccentricity;
  t.meanMotion = s.meanMotion;
  t.semiMajorAxis = s.semiMajorAxis;
  t.epochJd = s.epochJd;
  t.perihelionDistance = s.perihelionDistance;
}

}  // namespace

OrbitExchangeBytes EncodeExchangeRecord(const OrbitExchangeRecord& r) {
  OrbitExchangeBytes b{};
  EncodeElementHead(b, r);
  const double computed[] = {r.perihelionJd, r.perihelionDistance,
                             r.ra,           r.dec,
                             r.magnitude,    r.speed,
                             r.angle,        r.distance,
                             r.sunDistance,  r.phaseAngle,
                             r.pabLongitude, r.pabLatitude,
                             r.altitude,     r.azimuth};
  std::size_t offset = kElementHeadBytes;
  for (double value : computed) {
    PutField<double>(b, offset, value);
    offset += sizeof value;
  }
  PutField<std::int32_t>(b, 304, r.elementType);
  return b;
}

OrbitExchangeRecord DecodeExchangeRecord(Bytes b) {
  OrbitExchangeRecord r;
  DecodeElementHead(b, r);
  double* const computed[] = {&r.perihelionJd, &r.perihelionDistance,
                              &r.ra,           &r.dec,
                              &r.magnitude,    &r.speed,
                              &r.angle,        &r.distance,
                              &r.sunDistance,  &r.phaseAngle,
                              &r.pabLongitude, &r.pabLatitude,
                              &r.altitude,     &r.azimuth};
  std::size_t offset = kElementHeadBytes;
  for (double* value : computed) {
    *value = GetField<double>(b, offset);
    offset += sizeof(double);
  }
  r.elementType = GetField<std::int32_t>(b, 304);
  return r;
}

OrbitExchangeRecord OrbitRecordToExchangeRecord(const OrbitRecord& s) {
  OrbitExchangeRecord t;
  CopyElements(t, s);
  t.perihelionJd = PerihelionJulianDate(s);
  t.ra = s.computedRa;
  t.dec = s.computedDec;
  t.magnitude = s.computedMagnitude;
  t.speed = s.computedSpeed;
  t.angle = s.computedAngle;
  t.distance = s.computedDistance;
  return t;
}

OrbitRecord ExchangeRecordToOrbitRecord(const OrbitExchangeRecord& s) {
  OrbitRecord t;
  CopyElements(t, s);
  SetPerihelionDate(t, s.perihelionJd);
  t.computedRa = s.ra;
  t.computedDec = s.dec;
  t.computedMagnitude = s.magnitude;
  t.computedSpeed = s.speed;
  t.computedAngle = s.angle;
  t.computedDistance = s.distance;
  return t;
}

void ExchangeListToOrbitRecords(std::vector<OrbitRecord>& target,
                                std::span<const OrbitExchangeRecord> source) {
  for (const OrbitExchangeRecord& record : source)
    if (!std::isnan(record.ra) && !std::isnan(record.dec))
      target.push_back(ExchangeRecordToOrbitRecord(record));
}
