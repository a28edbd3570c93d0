#include "viewer/custom_object_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

template <typename T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(CustomObjectSettingsTest, FilesHoldTheFieldsAtTheirOffsets) {
  ScopedDataDir data;
  const CustomObjectSettings s{1.5, -2.5, 3, 4, 5.25, 6, 7, 8.5, 1};
  ASSERT_TRUE(WriteCustomObjectSettings(s));
  const auto bytes = ReadFileBytes(data.path() / "custom_obj_conf.dat");
  ASSERT_EQ(bytes.size(), 69u);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 0x20001);
  const double doubles[] = {1.5, -2.5, 3, 4, 5.25, 6, 7, 8.5};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(At<double>(bytes, 4 + 8 * i), doubles[i]) << i;
  EXPECT_EQ(bytes[68], 1);

  ASSERT_TRUE(WriteCustomObjectPixel({-3, 700}));
  const auto pixel = ReadFileBytes(data.path() / "cust_obj_pixel_conf.dat");
  ASSERT_EQ(pixel.size(), 8u);
  EXPECT_EQ(At<std::int32_t>(pixel, 0), -3);
  EXPECT_EQ(At<std::int32_t>(pixel, 4), 700);
}

TEST(CustomObjectSettingsTest, ReadingStopsWhereTheFileEndsOrAtAnotherVersion) {
  ScopedDataDir data;
  struct PixelCase {
    std::size_t size;
    std::int32_t x, y;
  };
  for (const PixelCase& c : {PixelCase{8, 11, 22}, PixelCase{6, 11, 0}, PixelCase{3, 0, 0}}) {
    std::vector<unsigned char> bytes(8);
    varnu::test::Put<std::int32_t>(bytes, 0, 11);
    varnu::test::Put<std::int32_t>(bytes, 4, 22);
    bytes.resize(c.size);
    WriteFileBytes(data.path() / "cust_obj_pixel_conf.dat", bytes);
    CustomObjectPixel p;
    ReadCustomObjectPixel(p);
    EXPECT_EQ(p.x, c.x) << c.size;
    EXPECT_EQ(p.y, c.y) << c.size;
  }

  struct SettingsCase {
    std::int32_t version;
    std::size_t size;
    double ra, dec;
  };
  for (const SettingsCase& c :
       {SettingsCase{0x20001, 12, 10, 9}, SettingsCase{0x20000, 69, 9, 9}}) {
    std::vector<unsigned char> bytes(69);
    varnu::test::Put<std::int32_t>(bytes, 0, c.version);
    varnu::test::Put<double>(bytes, 4, 10.0);
    varnu::test::Put<double>(bytes, 12, 20.0);
    bytes.resize(c.size);
    WriteFileBytes(data.path() / "custom_obj_conf.dat", bytes);
    CustomObjectSettings s{9, 9};
    ReadCustomObjectSettings(s);
    EXPECT_EQ(s.ra, c.ra) << c.version;
    EXPECT_EQ(s.dec, c.dec) << c.version;
  }
}

TEST(CustomObjectSettingsTest, EitherFormGivesTheOther) {
  struct Case {
    double ra, dec;
    double h, m, s, d, dm, ds;
    std::uint8_t negative;
  };
  const Case cases[] = {
      {10.5, -20.25, 0, 42, 0, 20, 15, 0, 1},
      {359.9999999, 0.0, 0, 0, 0, 0, 0, 0, 0},  // rounds up to 24 h, shown as 00
      {187.5, 45.1, 12, 30, 0, 45, 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ra);
    CustomObjectSettings s{c.ra, c.dec};
    ApplyDecimalPosition(s);
    EXPECT_EQ(s.raHours, c.h);
    EXPECT_EQ(s.raMinutes, c.m);
    EXPECT_NEAR(s.raSeconds, c.s, 1e-9);
    EXPECT_EQ(s.decDegrees, c.d);
    EXPECT_EQ(s.decMinutes, c.dm);
    EXPECT_NEAR(s.decSeconds, c.ds, 1e-9);
    EXPECT_EQ(s.decNegative, c.negative);
  }
  CustomObjectSettings minusZero{0, 0, 1, 0, 0, -0.0, 30, 0, 1};
  ApplySexagesimalParts(minusZero);
  EXPECT_DOUBLE_EQ(minusZero.ra, 15.0);
  EXPECT_DOUBLE_EQ(minusZero.dec, -0.5);
}

}  // namespace
