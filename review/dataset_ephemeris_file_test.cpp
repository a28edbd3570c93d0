#include "review/dataset_ephemeris_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using namespace varnu::test;

EphemerisPoint Point(double base, std::int32_t inField) {
  EphemerisPoint p;
  for (std::size_t i = 0; i < p.values.size(); ++i) p.values[i] = base + 0.5 * double(i);
  p.inField = inField;
  return p;
}

std::int32_t Int32At(const std::vector<unsigned char>& b, std::size_t at) {
  return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 |
                      std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24);
}
double DoubleAt(const std::vector<unsigned char>& b, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[at + std::size_t(i)];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(DatasetEphemerisFileTest, LittleEndianRecordsOf176Bytes) {
  const EphemerisList points = {Point(1.0, kEphInside), Point(-7.25, kEphUnknown)};
  const std::vector<unsigned char> bytes = review::EncodeDatasetEphemerides(points);
  ASSERT_EQ(bytes.size(), 8u + 2 * 176);
  EXPECT_EQ(Int32At(bytes, 0), 0x1ffff);
  EXPECT_EQ(Int32At(bytes, 4), 2);
  for (std::size_t r = 0; r < 2; ++r) {
    const std::size_t at = 8 + r * 176;
    for (std::size_t i = 0; i < kEphSlotCount; ++i)
      EXPECT_EQ(DoubleAt(bytes, at + 8 * i), points[r].values[i]) << r << " " << i;
    EXPECT_EQ(Int32At(bytes, at + 168), points[r].inField);
    EXPECT_EQ(Int32At(bytes, at + 172), 0);
  }
  const auto back = review::DecodeDatasetEphemerides(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  for (std::size_t r = 0; r < 2; ++r) {
    EXPECT_EQ((*back)[r].values, points[r].values);
    EXPECT_EQ((*back)[r].inField, points[r].inField);
  }
}

TEST(DatasetEphemerisFileTest, FilesThatAreNotOursAreRefused) {
  const std::vector<unsigned char> good = review::EncodeDatasetEphemerides(
      EphemerisList{Point(1.0, kEphInside), Point(2.0, kEphOutside)});
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases = {{"empty", {}}, {"first word only", {0xff, 0xff, 0x01, 0x00}}};
  auto patched = [&](const char* name, std::size_t at, std::int32_t value) {
    std::vector<unsigned char> b = good;
    Put(b, at, value);
    cases.push_back({name, b});
  };
  patched("first word 0x20000", 0, 0x20000);
  patched("negative count", 4, -1);
  patched("count beyond the file", 4, 3);
  patched("huge count", 4, 0x7fffffff);
  cases.push_back({"short last record", {good.begin(), good.end() - 1}});
  for (const Case& c : cases) EXPECT_FALSE(review::DecodeDatasetEphemerides(c.bytes)) << c.name;

  // A count below what the file holds reads that many; none is a valid empty list.
  std::vector<unsigned char> fewer = good;
  Put(fewer, 4, std::int32_t{1});
  ASSERT_TRUE(review::DecodeDatasetEphemerides(fewer));
  EXPECT_EQ(review::DecodeDatasetEphemerides(fewer)->size(), 1u);
  const auto none = review::DecodeDatasetEphemerides(review::EncodeDatasetEphemerides({}));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(DatasetEphemerisFileTest, FileRoundTrip) {
  TempDir dir;
  const std::string path = dir.str() + "/saved-dataset-ephem.dat";
  EXPECT_FALSE(review::ReadDatasetEphemerisFile(path));
  const EphemerisList points = {Point(3.0, kEphInside)};
  ASSERT_TRUE(review::WriteDatasetEphemerisFile(path, points));
  EXPECT_EQ(ReadFileBytes(path), review::EncodeDatasetEphemerides(points));
  const auto back = review::ReadDatasetEphemerisFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->front().values, points.front().values);
}

}  // namespace
