#include "orbits/orbit_record_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/record_fields.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;

// One record's bytes laid out by hand at the file format's offsets.
std::vector<unsigned char> HandBuiltRecord() {
  std::vector<unsigned char> b(264, 0);
  PutText(b, 0, "K23A12B");
  PutText(b, 12, "(433)");
  PutText(b, 24, "Eros");
  Put<float>(b, 76, 10.5f);
  Put<float>(b, 80, 0.25f);
  Put<std::int16_t>(b, 84, 2023);
  Put<std::int16_t>(b, 86, 9);
  Put<std::int16_t>(b, 88, 13);
  Put<std::int16_t>(b, 90, 1);
  const double doubles[][2] = {
      {96, 1.5},    {104, 2.5},   {112, 3.5},   {120, 4.5},   {128, 0.25},   {136, 0.125},
      {144, 1.75},  {152, 2.5e6}, {160, 7.5},   {176, 0.875}, {184, 180.25}, {192, -12.5},
      {200, 18.25}, {208, 0.625}, {216, 271.5}, {224, 0.375}, {240, 1024.5}, {248, 768.25}};
  for (const auto& [offset, value] : doubles)
    Put<double>(b, static_cast<std::size_t>(offset), value);
  Put<std::int16_t>(b, 168, 2024);
  const unsigned char bytes[][2] = {{170, 3}, {171, 4}, {172, 5}, {173, 6}, {174, 7}};
  for (const auto& [offset, value] : bytes) b[offset] = value;
  Put<std::int32_t>(b, 232, 200);
  Put<std::uint32_t>(b, 256, 0x80000005u);
  return b;
}

OrbitRecord HandBuiltFields() {
  OrbitRecord r;
  r.packedDesignation = "K23A12B";
  r.numberText = "(433)";
  r.name = "Eros";
  r.absoluteMagnitude = 10.5f;
  r.slope = 0.25f;
  r.epochYear = 2023;
  r.epochMonth = 9;
  r.epochDay = 13;
  r.positionValid = true;
  r.meanAnomaly = 1.5;
  r.argumentOfPerihelion = 2.5;
  r.ascendingNode = 3.5;
  r.inclination = 4.5;
  r.eccentricity = 0.25;
  r.meanMotion = 0.125;
  r.semiMajorAxis = 1.75;
  r.epochJd = 2.5e6;
  r.perihelionHours = 7.5;
  r.perihelionDistance = 0.875;
  r.computedRa = 180.25;
  r.computedDec = -12.5;
  r.computedMagnitude = 18.25;
  r.computedSpeed = 0.625;
  r.computedAngle = 271.5;
  r.computedDistance = 0.375;
  r.pixelX = 1024.5;
  r.pixelY = 768.25;
  r.perihelionYear = 2024;
  r.perihelionMonth = 3;
  r.perihelionDay = 4;
  r.perihelionHour = 5;
  r.perihelionMinute = 6;
  r.perihelionSecond = 7;
  r.elementType = 200;
  r.displayFlags = 0x80000005u;
  return r;
}

void ExpectSameRecord(const OrbitRecord& a, const OrbitRecord& b) {
  EXPECT_EQ(EncodeOrbitRecord(a), EncodeOrbitRecord(b));
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.epochDay, b.epochDay);
  EXPECT_EQ(a.displayFlags, b.displayFlags);
}

TEST(OrbitRecordCacheTest, FieldsSitAtTheirOffsets) {
  const std::vector<unsigned char> hand = HandBuiltRecord();
  const OrbitRecordBytes encoded = EncodeOrbitRecord(HandBuiltFields());
  EXPECT_EQ(std::vector<unsigned char>(encoded.begin(), encoded.end()), hand);

  const OrbitRecord decoded =
      DecodeOrbitRecord(std::span<const unsigned char, kOrbitRecordBytes>(hand.data(), 264));
  EXPECT_EQ(decoded.packedDesignation, "K23A12B");
  EXPECT_EQ(decoded.numberText, "(433)");
  EXPECT_EQ(decoded.name, "Eros");
  EXPECT_EQ(decoded.epochYear, 2023);
  EXPECT_EQ(decoded.epochMonth, 9);
  EXPECT_EQ(decoded.epochDay, 13);
  EXPECT_TRUE(decoded.positionValid);
  EXPECT_EQ(decoded.eccentricity, 0.25);
  EXPECT_EQ(decoded.epochJd, 2.5e6);
  EXPECT_EQ(decoded.perihelionSecond, 7);
  EXPECT_EQ(decoded.computedDistance, 0.375);
  EXPECT_EQ(decoded.elementType, 200);
  EXPECT_EQ(decoded.pixelY, 768.25);
  EXPECT_EQ(decoded.displayFlags, 0x80000005u);
}

TEST(OrbitRecordCacheTest, TextsAreCutToTheirFieldsWithAClosingNul) {
  struct Case {
    std::size_t offset;
    std::size_t width;
    std::string OrbitRecord::*field;
  };
  const Case cases[] = {{0, 12, &OrbitRecord::packedDesignation},
                        {12, 12, &OrbitRecord::numberText},
                        {24, 52, &OrbitRecord::name}};
  for (const Case& c : cases) {
    OrbitRecord r;
    r.*(c.field) = std::string(c.width + 5, 'x');
    const OrbitRecordBytes b = EncodeOrbitRecord(r);
    EXPECT_EQ(b[c.offset + c.width - 2], 'x') << c.offset;
    EXPECT_EQ(b[c.offset + c.width - 1], 0) << c.offset;
    EXPECT_EQ(DecodeOrbitRecord(b).*(c.field), std::string(c.width - 1, 'x')) << c.offset;

    // A field filled to its last byte is read without that byte.
    OrbitRecordBytes full{};
    std::fill_n(full.begin() + static_cast<std::ptrdiff_t>(c.offset), c.width, 'y');
    EXPECT_EQ(DecodeOrbitRecord(full).*(c.field), std::string(c.width - 1, 'y')) << c.offset;
  }
}

TEST(OrbitRecordCacheTest, CacheFileHoldsVersionCountAndRecords) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "MPCORB.DAT.bin").string();
  OrbitRecord second = HandBuiltFields();
  second.name = "Second";
  const std::vector<OrbitRecord> records = {HandBuiltFields(), second};
  ASSERT_TRUE(WriteOrbitCache(path, kMpcorbCacheVersion, records));

  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 8u + 2 * 264);
  EXPECT_EQ(GetField<std::int32_t>(bytes, 0), 0x20008);
  EXPECT_EQ(GetField<std::int32_t>(bytes, 4), 2);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 8, bytes.begin() + 272), HandBuiltRecord());
  // Nothing but the cache is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  OrbitCacheReader reader;
  ASSERT_TRUE(reader.Open(path, kMpcorbCacheVersion));
  EXPECT_EQ(reader.count(), 2);
  for (const OrbitRecord& expected : records) {
    const std::optional<OrbitRecord> read = reader.Next();
    ASSERT_TRUE(read);
    ExpectSameRecord(*read, expected);
  }
  EXPECT_FALSE(reader.Next());
}

TEST(OrbitRecordCacheTest, ManyRecordsCrossReadChunks) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "big.bin").string();
  std::vector<OrbitRecord> records(10000);
  for (std::size_t i = 0; i < records.size(); ++i) records[i].meanAnomaly = static_cast<double>(i);
  ASSERT_TRUE(WriteOrbitCache(path, kMpcorbCacheVersion, records));
  EXPECT_EQ(std::filesystem::file_size(path), 8u + records.size() * 264);
  OrbitCacheReader reader;
  ASSERT_TRUE(reader.Open(path, kMpcorbCacheVersion));
  std::size_t n = 0;
  while (const std::optional<OrbitRecord> r = reader.Next()) {
    ASSERT_EQ(r->meanAnomaly, static_cast<double>(n));
    ++n;
  }
  EXPECT_EQ(n, records.size());
}

TEST(OrbitRecordCacheTest, RefusesCachesThatDoNotHoldWhatTheySay) {
  varnu::test::TempDir dir;
  struct Case {
    const char* what;
    std::int32_t version;
    std::int32_t count;
    std::size_t records;
    bool valid;
  };
  const Case cases[] = {
      {"good", 0x20008, 2, 2, true},
      {"empty", 0x20008, 0, 0, true},
      {"trailing bytes", 0x20008, 1, 2, true},
      {"older version", 0x1ffff, 1, 1, false},
      {"negative count", 0x20008, -1, 1, false},
      {"ends early", 0x20008, 3, 2, false},
      {"huge count", 0x20008, 0x7fffffff, 1, false},
  };
  const std::string path = (dir.path() / "cache.bin").string();
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes(8 + c.records * 264, 0);
    Put<std::int32_t>(bytes, 0, c.version);
    Put<std::int32_t>(bytes, 4, c.count);
    varnu::test::WriteFileBytes(path, bytes);
    OrbitCacheReader reader;
    EXPECT_EQ(reader.Open(path, kMpcorbCacheVersion), c.valid) << c.what;
  }
  OrbitCacheReader reader;
  EXPECT_FALSE(reader.Open((dir.path() / "missing.bin").string(), kMpcorbCacheVersion));
  EXPECT_FALSE(reader.Open(dir.str(), kMpcorbCacheVersion));
  varnu::test::WriteFileBytes(path, {8, 0, 2, 0});
  EXPECT_FALSE(reader.Open(path, kMpcorbCacheVersion)) << "shorter than its header";
}

}  // namespace
