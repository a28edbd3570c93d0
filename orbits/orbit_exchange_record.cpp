#include "orbits/orbit_exchange_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "foundation/binary_io.h"
#include "foundation/record_fields.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::size_t kDesignationBytes = 12;
constexpr std::size_t kNumberBytes = 12;
constexpr std::size_t kNameBytes = 52;

using Bytes = std::span<const unsigned char, kOrbitExchangeRecordBytes>;

template <typename T>
T Get(Bytes bytes, std::size_t offset) {
  return GetField<T>(bytes, offset);
}

void PutInt16(OrbitExchangeBytes& b, std::size_t offset, int value) {
  PutField<std::int16_t>(b, offset, static_cast<std::int16_t>(value));
}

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
  ByteWriter texts;
  WriteTextField(texts, r.packedDesignation, kDesignationBytes);
  WriteTextField(texts, r.numberText, kNumberBytes);
  WriteTextField(texts, r.name, kNameBytes);
  OrbitExchangeBytes b{};
  std::copy(texts.bytes().begin(), texts.bytes().end(), b.begin());
  PutField<float>(b, 76, r.absoluteMagnitude);
  PutField<float>(b, 80, r.slope);
  PutInt16(b, 84, r.epochYear);
  PutInt16(b, 86, r.epochMonth);
  PutInt16(b, 88, r.epochDay);
  PutInt16(b, 90, r.positionValid ? 1 : 0);
  const double doubles[] = {r.meanAnomaly,
                            r.argumentOfPerihelion,
                            r.ascendingNode,
                            r.inclination,
                            r.eccentricity,
                            r.meanMotion,
                            r.semiMajorAxis,
                            r.epochJd,
                            r.perihelionJd,
                            r.perihelionDistance,
                            r.ra,
                            r.dec,
                            r.magnitude,
                            r.speed,
                            r.angle,
                            r.distance,
                            r.sunDistance,
                            r.phaseAngle,
                            r.pabLongitude,
                            r.pabLatitude,
                            r.altitude,
                            r.azimuth};
  std::size_t offset = 96;
  for (double value : doubles) {
    PutField<double>(b, offset, value);
    offset += sizeof value;
  }
  PutField<std::int32_t>(b, 304, r.elementType);
  return b;
}

OrbitExchangeRecord DecodeExchangeRecord(Bytes b) {
  OrbitExchangeRecord r;
  ByteReader texts(b);
  ReadTextField(texts, kDesignationBytes, r.packedDesignation);
  ReadTextField(texts, kNumberBytes, r.numberText);
  ReadTextField(texts, kNameBytes, r.name);
  r.absoluteMagnitude = Get<float>(b, 76);
  r.slope = Get<float>(b, 80);
  r.epochYear = Get<std::int16_t>(b, 84);
  r.epochMonth = Get<std::int16_t>(b, 86);
  r.epochDay = Get<std::int16_t>(b, 88);
  r.positionValid = Get<std::int16_t>(b, 90) != 0;
  double* const doubles[] = {&r.meanAnomaly,
                             &r.argumentOfPerihelion,
                             &r.ascendingNode,
                             &r.inclination,
                             &r.eccentricity,
                             &r.meanMotion,
                             &r.semiMajorAxis,
                             &r.epochJd,
                             &r.perihelionJd,
                             &r.perihelionDistance,
                             &r.ra,
                             &r.dec,
                             &r.magnitude,
                             &r.speed,
                             &r.angle,
                             &r.distance,
                             &r.sunDistance,
                             &r.phaseAngle,
                             &r.pabLongitude,
                             &r.pabLatitude,
                             &r.altitude,
                             &r.azimuth};
  std::size_t offset = 96;
  for (double* value : doubles) {
    *value = Get<double>(b, offset);
    offset += sizeof(double);
  }
  r.elementType = Get<std::int32_t>(b, 304);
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
