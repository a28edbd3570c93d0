#include "orbits/orbit_exchange_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;

// A record whose every field holds a distinct value, and the bytes at the published offsets.
struct Sample {
  Sample() {
    PutText(bytes, 0, "K24A01B");
    PutText(bytes, 12, "(433)");
    PutText(bytes, 24, "Eros");
    Put<float>(bytes, 76, 10.5f);
    Put<float>(bytes, 80, 0.25f);
    Put<std::int16_t>(bytes, 84, 2024);
    Put<std::int16_t>(bytes, 86, 3);
    Put<std::int16_t>(bytes, 88, 31);
    Put<std::int16_t>(bytes, 90, 1);
    for (std::size_t i = 0; i < 22; ++i)
      Put<double>(bytes, 96 + 8 * i, 1.5 + static_cast<double>(i));
    Put<std::int32_t>(bytes, 304, kElementsCustom);

    record = {"K24A01B", "(433)", "Eros", 10.5f, 0.25f, 2024, 3, 31, true};
    double* const doubles[] = {&record.meanAnomaly,
                               &record.argumentOfPerihelion,
                               &record.ascendingNode,
                               &record.inclination,
                               &record.eccentricity,
                               &record.meanMotion,
                               &record.semiMajorAxis,
                               &record.epochJd,
                               &record.perihelionJd,
                               &record.perihelionDistance,
                               &record.ra,
                               &record.dec,
                               &record.magnitude,
                               &record.speed,
                               &record.angle,
                               &record.distance,
                               &record.sunDistance,
                               &record.phaseAngle,
                               &record.pabLongitude,
                               &record.pabLatitude,
                               &record.altitude,
                               &record.azimuth};
    for (std::size_t i = 0; i < 22; ++i) *doubles[i] = 1.5 + static_cast<double>(i);
    record.elementType = kElementsCustom;
  }
  std::vector<unsigned char> bytes = std::vector<unsigned char>(312, 0);
  OrbitExchangeRecord record;
};

TEST(OrbitExchangeRecordTest, DecodesEveryFieldAtItsOffset) {
  const Sample s;
  const OrbitExchangeRecord r =
      DecodeExchangeRecord(std::span<const unsigned char, 312>(s.bytes.data(), 312));
  EXPECT_EQ(r.packedDesignation, "K24A01B");
  EXPECT_EQ(r.numberText, "(433)");
  EXPECT_EQ(r.name, "Eros");
  EXPECT_EQ(r.absoluteMagnitude, 10.5f);
  EXPECT_EQ(r.slope, 0.25f);
  EXPECT_EQ(r.epochYear, 2024);
  EXPECT_EQ(r.epochMonth, 3);
  EXPECT_EQ(r.epochDay, 31);
  EXPECT_TRUE(r.positionValid);
  const struct {
    const char* field;
    double got;
    double expected;  // the value the sample put at 96 + 8 i
  } doubles[] = {
      {"M", r.meanAnomaly, 1.5},
      {"peri", r.argumentOfPerihelion, 2.5},
      {"node", r.ascendingNode, 3.5},
      {"incl", r.inclination, 4.5},
      {"e", r.eccentricity, 5.5},
      {"n", r.meanMotion, 6.5},
      {"a", r.semiMajorAxis, 7.5},
      {"epoch", r.epochJd, 8.5},
      {"T", r.perihelionJd, 9.5},
      {"q", r.perihelionDistance, 10.5},
      {"ra", r.ra, 11.5},
      {"dec", r.dec, 12.5},
      {"mag", r.magnitude, 13.5},
      {"speed", r.speed, 14.5},
      {"pa", r.angle, 15.5},
      {"delta", r.distance, 16.5},
      {"r", r.sunDistance, 17.5},
      {"phase", r.phaseAngle, 18.5},
      {"pabl", r.pabLongitude, 19.5},
      {"pabb", r.pabLatitude, 20.5},
      {"alt", r.altitude, 21.5},
      {"az", r.azimuth, 22.5},
  };
  for (const auto& d : doubles) EXPECT_EQ(d.got, d.expected) << d.field;
  EXPECT_EQ(r.elementType, kElementsCustom);
}

TEST(OrbitExchangeRecordTest, EncodesTheSameBytesWithZeroPaddingAndReserve) {
  const Sample s;
  const OrbitExchangeBytes encoded = EncodeExchangeRecord(s.record);
  EXPECT_EQ(std::vector<unsigned char>(encoded.begin(), encoded.end()), s.bytes);
}

TEST(OrbitExchangeRecordTest, TextsAreCutToTheirFieldLessTheNul) {
  OrbitExchangeRecord r;
  r.packedDesignation = "ABCDEFGHIJKLMN";
  r.name = std::string(60, 'x');
  const OrbitExchangeBytes b = EncodeExchangeRecord(r);
  EXPECT_EQ(b[11], 0);
  EXPECT_EQ(b[75], 0);
  const OrbitExchangeRecord back = DecodeExchangeRecord(b);
  EXPECT_EQ(back.packedDesignation, "ABCDEFGHIJK");
  EXPECT_EQ(back.name, std::string(51, 'x'));
  EXPECT_EQ(back.numberText, "");
}

OrbitRecord Comet(int hour, int minute, int second) {
  OrbitRecord r;
  r.elementType = kElementsComet;
  r.perihelionYear = 2000;
  r.perihelionMonth = 1;
  r.perihelionDay = 1;
  r.perihelionHour = hour;
  r.perihelionMinute = minute;
  r.perihelionSecond = second;
  r.perihelionHours = hour + minute / 60.0;
  return r;
}

TEST(OrbitExchangeRecordTest, PerihelionJulianDateOnlyForComets) {
  const struct {
    int kind;
    int hour, minute, second;
    double jd;
  } cases[] = {
      {kElementsComet, 12, 0, 0, 2451545.0}, {kElementsComet, 18, 22, 30, 2451545.265625},
      {kElementsComet, 0, 0, 0, 2451544.5},  {kElementsMpcorb, 12, 0, 0, 0.0},
      {kElementsCustom, 18, 22, 30, 0.0},    {kElementsVariant, 12, 0, 0, 0.0},
  };
  for (const auto& c : cases) {
    OrbitRecord r = Comet(c.hour, c.minute, c.second);
    r.elementType = c.kind;
    EXPECT_DOUBLE_EQ(OrbitRecordToExchangeRecord(r).perihelionJd, c.jd) << c.kind;
  }
}

TEST(OrbitExchangeRecordTest, PerihelionJulianDateBecomesTheTruncatedDateAndTime) {
  const struct {
    double jd;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {2451545.0, 2000, 1, 1, 12, 0, 0},
      {2451545.265625, 2000, 1, 1, 18, 22, 30},
      {2446470.5 + (10 + 20 / 60.0 + 59.9 / 3600) / 24, 1986, 2, 9, 10, 20, 59},  // not rounded up
      {2460000.4999, 2023, 2, 24, 23, 59, 51},
      {0.0, 0, 0, 0, 0, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    OrbitExchangeRecord e;
    e.elementType = kElementsComet;
    e.perihelionJd = c.jd;
    const OrbitRecord r = ExchangeRecordToOrbitRecord(e);
    const int got[] = {r.perihelionYear, r.perihelionMonth,  r.perihelionDay,
                       r.perihelionHour, r.perihelionMinute, r.perihelionSecond};
    const int want[] = {c.year, c.month, c.day, c.hour, c.minute, c.second};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << c.jd << " part " << i;
    EXPECT_EQ(r.perihelionHours, 0.0);
  }
}

TEST(OrbitExchangeRecordTest, RecordSurvivesTheExchangeBothWays) {
  OrbitRecord r = Comet(18, 22, 30);
  r.packedDesignation = "";
  r.numberText = "12P";
  r.name = "Pons-Brooks";
  r.absoluteMagnitude = 5.0f;
  r.slope = 4.0f;
  r.positionValid = true;
  r.epochYear = 2024;
  r.epochMonth = 4;
  r.epochDay = 21;
  r.eccentricity = 0.95;
  r.inclination = 74.2;
  r.perihelionDistance = 0.78;
  r.epochJd = 2460421.5;
  r.computedRa = 40.25;
  r.computedDec = -12.5;
  r.computedMagnitude = 9.75;
  r.computedSpeed = 1.25;
  r.computedAngle = 300.5;
  r.computedDistance = 1.5;
  const OrbitRecord back = ExchangeRecordToOrbitRecord(
      DecodeExchangeRecord(EncodeExchangeRecord(OrbitRecordToExchangeRecord(r))));
  EXPECT_EQ(back.numberText, "12P");
  EXPECT_EQ(back.name, "Pons-Brooks");
  EXPECT_EQ(back.elementType, kElementsComet);
  EXPECT_EQ(back.epochDay, 21);
  EXPECT_TRUE(back.positionValid);
  EXPECT_EQ(back.eccentricity, 0.95);
  EXPECT_EQ(back.perihelionDistance, 0.78);
  EXPECT_EQ(back.epochJd, 2460421.5);
  EXPECT_EQ(back.perihelionHour, 18);
  EXPECT_EQ(back.perihelionMinute, 22);
  EXPECT_EQ(back.perihelionSecond, 30);
  EXPECT_EQ(back.perihelionHours, 0.0);
  EXPECT_EQ(back.computedRa, 40.25);
  EXPECT_EQ(back.computedDec, -12.5);
  EXPECT_EQ(back.computedMagnitude, 9.75);
  EXPECT_EQ(back.computedSpeed, 1.25);
  EXPECT_EQ(back.computedAngle, 300.5);
  EXPECT_EQ(back.computedDistance, 1.5);
}

TEST(OrbitExchangeRecordTest, ListConversionDropsPositionsThatAreNotNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    double ra, dec;
  } rows[] = {{"a", 10, 20}, {"b", nan, 20}, {"c", 10, nan}, {"d", nan, nan}, {"e", 0, 0}};
  std::vector<OrbitExchangeRecord> source;
  for (const auto& row : rows) {
    OrbitExchangeRecord e;
    e.name = row.name;
    e.ra = row.ra;
    e.dec = row.dec;
    source.push_back(e);
  }
  std::vector<OrbitRecord> target(1);
  target[0].name = "kept";
  ExchangeListToOrbitRecords(target, source);
  ASSERT_EQ(target.size(), 3u);
  EXPECT_EQ(target[0].name, "kept");
  EXPECT_EQ(target[1].name, "a");
  EXPECT_EQ(target[2].name, "e");
}

}  // namespace
