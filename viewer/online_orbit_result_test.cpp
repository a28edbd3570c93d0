#include "viewer/online_orbit_result.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/binary_io.h"

namespace {

// One ephemeris table of one 376-byte record with the given RA, Dec and phase angle.
std::vector<unsigned char> Table(double ra, double dec, double phase) {
  std::vector<unsigned char> record(376, 0);
  const auto put = [&](std::size_t at, double v) { std::memcpy(record.data() + at, &v, 8); };
  put(168, ra);
  put(176, dec);
  put(192, 2.5);    // speed
  put(200, 120.0);  // position angle
  put(208, 0.8);    // Earth distance
  put(216, 1.7);    // Sun distance
  put(224, phase);
  put(264, 40.0);   // altitude
  put(272, 210.0);  // azimuth
  put(312, 2460000.5);
  ByteWriter w;
  w.Int32(0x1ffff);
  w.Int32(1);
  w.Bytes(record);
  return w.Take();
}

std::vector<unsigned char> ResultFile(std::int32_t kind, std::int32_t maxLength,
                                      const std::vector<std::vector<unsigned char>>& records,
                                      std::int32_t version = 0x1FFFF) {
  ByteWriter w;
  w.Int32(version);
  w.Int32(kind);
  w.Int32(static_cast<std::int32_t>(records.size()));
  w.Int32(maxLength);
  for (const auto& r : records) {
    w.Int32(static_cast<std::int32_t>(r.size()));
    w.Bytes(r);
  }
  return w.Take();
}

TEST(OnlineOrbitResult, TheViewersKindGivesItsPointsInOrder) {
  const auto a = Table(10.0, 20.0, 5.0), b = Table(11.0, 21.0, 6.0);
  const EphemerisList points = ReadOnlineOrbitEphemeris(ResultFile(102, 400, {a, b}));
  ASSERT_EQ(points.size(), 2u);
  const EphemerisValues v = EphemerisValuesOf(points[0]);
  EXPECT_EQ(v.objectRa, 10.0);
  EXPECT_EQ(v.objectDec, 20.0);
  EXPECT_EQ(v.phase, 5.0);
  EXPECT_EQ(v.speed, 2.5);
  EXPECT_EQ(v.positionAngle, 120.0);
  EXPECT_EQ(v.earthDistance, 0.8);
  EXPECT_EQ(v.sunDistance, 1.7);
  EXPECT_EQ(v.altitude, 40.0);
  EXPECT_EQ(v.azimuth, 210.0);
  EXPECT_EQ(EphemerisValuesOf(points[1]).objectRa, 11.0);
}

TEST(OnlineOrbitResult, ForeignOrOutOfRangeHeadersAreIgnored) {
  const auto a = Table(10.0, 20.0, 5.0);
  const std::int32_t size = static_cast<std::int32_t>(a.size());
  const struct {
    std::int32_t version, kind, maxLength;
  } cases[] = {{0x20000, 102, size},
               {0x1FFFF, 400, size},
               {0x1FFFF, 100, size},
               {0x1FFFF, 102, 0},
               {0x1FFFF, 102, 104857601}};
  for (const auto& c : cases)
    EXPECT_TRUE(ReadOnlineOrbitEphemeris(ResultFile(c.kind, c.maxLength, {a}, c.version)).empty())
        << c.version << " " << c.kind << " " << c.maxLength;
  EXPECT_TRUE(ReadOnlineOrbitEphemeris({}).empty());
}

TEST(OnlineOrbitResult, ARecordLongerThanTheMaximumEndsTheReading) {
  const auto a = Table(10.0, 20.0, 5.0);
  std::vector<unsigned char> longer = Table(11.0, 21.0, 6.0);
  longer.push_back(0);
  const EphemerisList points = ReadOnlineOrbitEphemeris(
      ResultFile(102, static_cast<std::int32_t>(a.size()), {a, longer, a}));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].values[kEphRa], 10.0);
}

}  // namespace
