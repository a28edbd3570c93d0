#include "orbits/position_result_blocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ops_path.h"
#include "orbits/position_request.h"
#include "orbits/result_file_fixture.h"
#include "orbits/result_file_reader.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ResultFileBytes;

constexpr std::size_t kObject = 376;

// Requested objects echoed back with their positions, written at the documented offsets;
// object k is named prefix + k and has right ascension 100 + k.
std::vector<unsigned char> PositionBlock(const std::string& prefix, int count,
                                         std::optional<int> declared = {}) {
  std::vector<unsigned char> b(8 + kObject * static_cast<std::size_t>(count), 0);
  Put<std::int32_t>(b, 0, 0x1ffff);
  Put<std::int32_t>(b, 4, declared.value_or(count));
  for (int k = 0; k < count; ++k) {
    const std::size_t at = 8 + kObject * static_cast<std::size_t>(k);
    Put<std::int32_t>(b, at, 200);
    PutText(b, at + 4, "K24A01B");
    PutText(b, at + 16, "12345");
    PutText(b, at + 28, prefix + std::to_string(k));
    Put(b, at + 80, 2460600.5);   // epoch
    Put(b, at + 88, 2460590.25);  // perihelion
    Put(b, at + 96, 1.05);        // q
    Put(b, at + 104, 12.5);       // M
    Put(b, at + 112, 2.77);       // a
    Put(b, at + 120, 0.0785);     // e
    Put(b, at + 128, 10.59);      // i
    Put(b, at + 136, 73.3);       // argument of perihelion
    Put(b, at + 144, 80.25);      // node
    Put<std::int16_t>(b, at + 152, 2024);
    Put<std::int16_t>(b, at + 154, 10);
    Put<std::int16_t>(b, at + 156, 17);
    Put(b, at + 160, 3.25f);      // H
    Put(b, at + 164, 0.125f);     // G
    Put(b, at + 168, 100.0 + k);  // right ascension
    Put(b, at + 176, -12.5);      // declination
    Put(b, at + 184, 18.75);      // magnitude
    Put(b, at + 192, 1.5);        // speed
    Put(b, at + 200, 245.0);      // position angle
    Put(b, at + 208, 0.35);       // geocentric distance
    Put(b, at + 216, 1.3);        // heliocentric distance
    Put(b, at + 240, 4.5);        // PABB
    Put(b, at + 264, 35.0);       // altitude
    Put(b, at + 272, 181.0);      // azimuth
    Put<std::int16_t>(b, at + 320, 1);
  }
  return b;
}

std::vector<std::string> Names(const std::vector<OrbitExchangeRecord>& records) {
  std::vector<std::string> names;
  for (const auto& r : records) names.push_back(r.name);
  return names;
}

TEST(PositionResultBlocksTest, RecordsCarryElementsAndPositions) {
  std::vector<OrbitExchangeRecord> out;
  ASSERT_TRUE(ParsePrecisePositionsBlock(PositionBlock("Obj", 2), out));
  ASSERT_EQ(out.size(), 2u);
  const OrbitExchangeRecord& r = out[1];
  EXPECT_EQ(r.packedDesignation, "K24A01B");
  EXPECT_EQ(r.numberText, "12345");
  EXPECT_EQ(r.name, "Obj1");
  EXPECT_EQ(r.absoluteMagnitude, 3.25f);
  EXPECT_EQ(r.slope, 0.125f);
  EXPECT_EQ(r.epochYear, 2024);
  EXPECT_EQ(r.epochMonth, 10);
  EXPECT_EQ(r.epochDay, 17);
  EXPECT_TRUE(r.positionValid);
  EXPECT_EQ(r.meanAnomaly, 12.5);
  EXPECT_EQ(r.argumentOfPerihelion, 73.3);
  EXPECT_EQ(r.ascendingNode, 80.25);
  EXPECT_EQ(r.inclination, 10.59);
  EXPECT_EQ(r.eccentricity, 0.0785);
  EXPECT_EQ(r.meanMotion, 0.0);
  EXPECT_EQ(r.semiMajorAxis, 2.77);
  EXPECT_EQ(r.epochJd, 2460600.5);
  EXPECT_EQ(r.perihelionJd, 2460590.25);
  EXPECT_EQ(r.perihelionDistance, 1.05);
  EXPECT_EQ(r.ra, 101.0);
  EXPECT_EQ(r.dec, -12.5);
  EXPECT_EQ(r.magnitude, 18.75);
  EXPECT_EQ(r.speed, 1.5);
  EXPECT_EQ(r.angle, 245.0);
  EXPECT_EQ(r.distance, 0.35);
  EXPECT_EQ(r.sunDistance, 1.3);
  EXPECT_EQ(r.pabLatitude, 4.5);
  EXPECT_EQ(r.altitude, 35.0);
  EXPECT_EQ(r.azimuth, 181.0);
  EXPECT_EQ(r.elementType, 200);
}

TEST(PositionResultBlocksTest, BadBlocksAddNothing) {
  auto badMagic = PositionBlock("M", 1);
  badMagic[1] = 0;
  const struct {
    const char* name;
    std::vector<unsigned char> block;
  } cases[] = {
      {"no 0x1ffff", badMagic},
      {"count 0", PositionBlock("Z", 0)},
      {"count above 9999999", PositionBlock("Z", 1, 10'000'000)},
      {"more records than the block holds", PositionBlock("Z", 2, 3)},
      {"head cut short", std::vector<unsigned char>{0xff, 0xff, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OrbitExchangeRecord> out;
    EXPECT_FALSE(ParsePrecisePositionsBlock(c.block, out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(PositionResultBlocksTest, BlocksInterleaveAndBadHeadsAreRefused) {
  varnu::test::TempDir folder;
  const std::string path = (folder.path() / "result.dat").string();
  const struct {
    const char* name;
    varnu::test::ResultFileParts parts;
    bool ok;
    std::vector<std::string> names;
  } cases[] = {
      {"2, 0 and 1 records",
       {.kind = 300,
        .blocks = {PositionBlock("A", 2), PositionBlock("B", 0), PositionBlock("C", 1)}},
       true,
       {"A0", "C0", "A1"}},
      {"one block", {.kind = 301, .blocks = {PositionBlock("A", 3)}}, true, {"A0", "A1", "A2"}},
      {"a bad block passed over",
       {.kind = 300, .blocks = {PositionBlock("A", 2, 3), PositionBlock("B", 1)}},
       true,
       {"B0"}},
      {"kind 99", {.kind = 99, .blocks = {PositionBlock("A", 1)}}, false, {}},
      {"kind 1000", {.kind = 1000, .blocks = {PositionBlock("A", 1)}}, false, {}},
      {"no blocks", {.kind = 300, .blocks = {PositionBlock("A", 1)}, .blockCount = 0}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::WriteFileBytes(path, ResultFileBytes(c.parts));
    std::vector<OrbitExchangeRecord> results;
    EXPECT_EQ(ReadPrecisePositions(path, results), c.ok);
    EXPECT_EQ(Names(results), c.names);
  }
}

TEST(PositionResultBlocksTest, RequestReadsTheWorkFolder) {
  varnu::test::ScopedDataDir data;
  std::filesystem::create_directories(OpsFolder());
  const std::string path = GetOpsPath(kResultFileName);
  varnu::test::WriteFileBytes(
      path,
      ResultFileBytes({.kind = 300, .blocks = {PositionBlock("A", 1), PositionBlock("B", 1)}}));
  PositionRequest request;
  ASSERT_TRUE(ReadPrecisePositions(request));
  EXPECT_EQ(Names(request.results), (std::vector<std::string>{"A0", "B0"}));
  DiscardResultFile(path);
  EXPECT_FALSE(ReadPrecisePositions(request));
}

}  // namespace
