/*
 * Checks the block parsers against byte buffers built by hand at explicit offsets, so a changed
 * field size or order shows up as a wrong value. The builders write a valid zero-filled block with
 * the identification of each satellite, and the tests then fill in, cut or spoil single fields.
 * The satellite tests call the block parser directly; the heat-map test also goes through a result
 * file in a temporary folder.
 */
#include "orbits/artsat_result_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbits/result_file_fixture.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;

constexpr double kUnixEpochJd = 2440587.5;
constexpr std::size_t kHead = 12;
constexpr std::size_t kIdentification = 68;  // two 32-byte texts and the int32

// Record s starts at 12 + recordBytes * s. Everything not set here stays zero, so a test needs to
// write only the fields it looks at. The size may be chosen too small on purpose to get a block
// that must be refused.
std::vector<unsigned char> BlockHead(int satellites, int points, std::size_t recordBytes) {
  std::vector<unsigned char> b(kHead + recordBytes * static_cast<std::size_t>(satellites), 0);
  Put<std::int32_t>(b, 0, 0x1ffff);
  Put<std::int32_t>(b, 4, satellites);
  Put<std::int32_t>(b, 8, points);
  for (int s = 0; s < satellites; ++s) {
    const std::size_t at = kHead + recordBytes * static_cast<std::size_t>(s);
    PutText(b, at, "SAT" + std::to_string(s));
    PutText(b, at + 32, "ID" + std::to_string(s));
    // Different for each satellite (301, 302 and so on), so that a mix-up of records is noticed.
    Put<std::int32_t>(b, at + 64, 301 + s);
  }
  return b;
}

// Point k of satellite s at 1.7e9 + 60 k + 0.25 seconds, range 1000 s + k.
std::vector<unsigned char> EphemerisBlock(int satellites, int points) {
  // With three points a record takes 68 + 168 = 236 bytes, which puts the second satellite at byte
  // 248.
  const std::size_t record = kIdentification + 56 * static_cast<std::size_t>(points);
  auto b = BlockHead(satellites, points, record);
  for (int s = 0; s < satellites; ++s)
    for (int k = 0; k < points; ++k) {
      const std::size_t at =
          kHead + record * s + kIdentification + 56 * static_cast<std::size_t>(k);
      // The quarter second is what the fraction test looks for. At a Julian date near 2.46 million
      // a double moves in steps of about 40 microseconds, hence a tolerance of 1e-4 seconds there
      // instead of equality.
      Put(b, at, kUnixEpochJd + (1.7e9 + 60.0 * k + 0.25) / 86400.0);
      Put(b, at + 8, 1000.0f * s + k);   // range
      Put(b, at + 32, 3.5f);             // position angle
      Put<std::int32_t>(b, at + 36, 1);  // shadow
      Put(b, at + 40, 150.0 + k);        // right ascension
      Put(b, at + 48, -20.0);            // declination
    }
  return b;
}

TEST(ArtSatResultBlocksTest, EphemerisPointsKeepTheFractionOfTheSecond) {
  std::vector<SatEntry> entries;
  ASSERT_TRUE(ParseArtSatBlock(EphemerisBlock(2, 3), entries, kArtSatKindEphemeris));
  ASSERT_EQ(entries.size(), 2u);
  // The second satellite is examined because its values come out right only if the first record
  // consumed exactly its own bytes.
  const SatEntry& e = entries[1];
  EXPECT_EQ(e.name, "SAT1");
  EXPECT_EQ(e.designation, "ID1");
  EXPECT_EQ(e.sourceKind, 302);
  EXPECT_EQ(e.timeCount, 3);
  ASSERT_EQ(e.times.size(), 3u);
  ASSERT_EQ(e.ephemeris.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(e.times[k], 1.7e9 + 60.0 * k + 0.25, 1e-4);
    // Range is 1000 * s + k, so for satellite 1 the points read 1000, 1001 and 1002.
    EXPECT_EQ(e.ephemeris[k].range, 1000.0f + k);
    EXPECT_EQ(e.ephemeris[k].pa, 3.5f);
    EXPECT_EQ(e.ephemeris[k].shadow, 1);
    EXPECT_EQ(e.ephemeris[k].ra, 150.0 + k);
    EXPECT_EQ(e.ephemeris[k].dec, -20.0);
  }
}

TEST(ArtSatResultBlocksTest, TrackPointsAndIdentities) {
  // 88 bytes are two track points of 44. Only the second is filled, which also checks the step
  // from one point to the next.
  auto track = BlockHead(1, 2, kIdentification + 88);
  Put<std::uint8_t>(track, kHead + kIdentification + 44, 1);  // second point's shadow
  Put<std::uint8_t>(track, kHead + kIdentification + 45, 7);  // its orbit
  Put(track, kHead + kIdentification + 44 + 4, 812.5f);       // its range
  // The last of the ten floats: 4 bytes of flags and padding plus nine floats of 4 bytes give
  // offset 40.
  Put(track, kHead + kIdentification + 44 + 40, -6371.0f);    // its z
  std::vector<SatEntry> entries;
  ASSERT_TRUE(ParseArtSatBlock(track, entries, kArtSatKindViewerTrack));
  ASSERT_EQ(entries.at(0).track.size(), 2u);
  const SatTrackPoint& p = entries[0].track[1];
  EXPECT_EQ(p.shadow, 1);
  EXPECT_EQ(p.orbit, 7);
  EXPECT_EQ(p.range, 812.5f);
  EXPECT_EQ(p.z, -6371.0f);

  // The point count of 1 has no effect on the layout here, since identity records hold no points.
  auto identity = BlockHead(1, 1, kIdentification + 376);
  const std::size_t at = kHead + kIdentification;
  PutText(identity, at, "ISS (ZARYA)");
  PutText(identity, at + 100, "1 25544U 98067A   24100.5");
  PutText(identity, at + 200, "2 25544  51.6400");
  // Lies in the integer that the parser reads and drops; it keeps those bytes from being zero.
  Put<std::int32_t>(identity, at + 304, 77);
  // Fills the whole field, so the parser has to cut it: 19 characters are expected, without the T.
  PutText(identity, at + 308, "ABCDEFGHIJKLMNOPQRST");  // 20 characters, no NUL
  Put(identity, at + 328, 1712750400.0);                // epoch
  Put(identity, at + 336, 0.0005);                      // eccentricity
  Put(identity, at + 360, 15.5);                        // mean motion
  Put(identity, at + 368, 417.25f);                     // altitude
  // Any nonzero value has to come out as a shadow flag of 1.
  Put<std::int32_t>(identity, at + 372, 9);
  // The parser appends, so without this entries.at(0) would still be the track satellite.
  entries.clear();
  ASSERT_TRUE(ParseArtSatBlock(identity, entries, kArtSatKindFieldMatch));
  const SatEntry& e = entries.at(0);
  EXPECT_STREQ(TleBlockLine(e, 0), "ISS (ZARYA)");
  EXPECT_STREQ(TleBlockLine(e, 1), "1 25544U 98067A   24100.5");
  EXPECT_STREQ(TleBlockLine(e, 2), "2 25544  51.6400");
  EXPECT_EQ(e.tleCatalogNumber, "25544");
  EXPECT_EQ(e.tleIntlDesignator, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(e.tleEpoch, 1712750400.0);
  EXPECT_EQ(e.tleEccentricity, 0.0005);
  EXPECT_EQ(e.tleMeanMotion, 15.5);
  EXPECT_EQ(e.tleAltitude, 417.25f);
  EXPECT_EQ(e.tleShadow, 1);
}

TEST(ArtSatResultBlocksTest, RecordsThatDoNotFitAddNothing) {
  auto shortPoints = EphemerisBlock(1, 3);
  // Removes one of the three points while the head still claims three, so 112 bytes remain where
  // 168 are needed.
  shortPoints.resize(shortPoints.size() - 56);
  auto negative = EphemerisBlock(1, 1);
  // Offset 8 is the point count in the block head.
  Put<std::int32_t>(negative, 8, -1);
  // Each case breaks one thing in an otherwise valid block. The identity case is a single byte
  // short, which pins the limit at exactly 376 bytes.
  const struct {
    const char* name;
    std::vector<unsigned char> block;
    std::int32_t kind;
  } cases[] = {
      {"ephemeris points cut short", shortPoints, kArtSatKindEphemeris},
      {"negative point count", negative, kArtSatKindEphemeris},
      {"track points cut short", BlockHead(1, 2, kIdentification + 44), kArtSatKindViewerTrack},
      {"identity cut short", BlockHead(1, 1, kIdentification + 375), kArtSatKindFieldMatch},
      {"no room for the points", BlockHead(1, 1, kIdentification), kArtSatKindEphemeris},
      {"unknown kind", BlockHead(1, 1, kIdentification), 109},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SatEntry> entries;
    EXPECT_FALSE(ParseArtSatBlock(c.block, entries, c.kind));
    EXPECT_TRUE(entries.empty());
  }
}

std::vector<unsigned char> HeatmapBlock(std::size_t cell, std::uint16_t count) {
  // The magic and two bytes for each cell, with no satellite or point counts: 4 + 777600 bytes.
  std::vector<unsigned char> b(4 + 2 * kArtSatHeatmapCells, 0);
  Put<std::int32_t>(b, 0, 0x1ffff);
  Put(b, 4 + 2 * cell, count);
  return b;
}

TEST(ArtSatResultBlocksTest, HeatmapCountsAddAndSaturate) {
  std::vector<std::uint16_t> cells(kArtSatHeatmapCells, 0);
  const std::span<std::uint16_t, kArtSatHeatmapCells> heatmap(cells.data(), cells.size());
  // The cases sit around the limit: 65000 + 535 just reaches 65535, 65000 + 534 stays one below,
  // and 7 + 65535 must not wrap to 6. The last cell of the map shows that the loop runs to the
  // end.
  const struct {
    std::size_t cell;
    std::uint16_t before, added, after;
  } cases[] = {
      {10, 65535, 40000, 65535}, {kArtSatHeatmapCells - 1, 65000, 1000, 65535},
      {20, 65000, 535, 65535},   {30, 65000, 534, 65534},
      {40, 7, 65535, 65535},     {50, 0, 12, 12},
  };
  // All starting values are set before any block is added. Each block holds one nonzero count and
  // the cells differ, so no case disturbs another.
  for (const auto& c : cases) cells[c.cell] = c.before;
  for (const auto& c : cases)
    ASSERT_TRUE(ReadArtSatHeatmapBlock(HeatmapBlock(c.cell, c.added), heatmap));
  for (const auto& c : cases) EXPECT_EQ(cells[c.cell], c.after) << "cell " << c.cell;

  auto bad = HeatmapBlock(0, 1);
  // Changing one byte of the magic is enough for the head to be refused.
  bad[0] = 0;
  auto cut = HeatmapBlock(0, 1);
  cut.pop_back();
  EXPECT_FALSE(ReadArtSatHeatmapBlock(bad, heatmap));
  EXPECT_FALSE(ReadArtSatHeatmapBlock(cut, heatmap));
  // Both refused blocks carried a 1 for cell 0, so a zero shows that neither was partly added.
  EXPECT_EQ(cells[0], 0);

  // Through the file: two blocks add; a bad block fails the reading.
  varnu::test::TempDir folder;
  const std::string path = (folder.path() / "result.dat").string();
  varnu::test::WriteFileBytes(
      path, varnu::test::ResultFileBytes(
                {.kind = 700, .blocks = {HeatmapBlock(5, 2), HeatmapBlock(5, 3)}}));
  ArtSatRequest request;
  request.kind = kArtSatKindHeatmap;
  ASSERT_TRUE(ReadArtSatHeatmap(request, path));
  ASSERT_EQ(request.heatmap.size(), kArtSatHeatmapCells);
  // 2 from the first block and 3 from the second.
  EXPECT_EQ(request.heatmap[5], 5);
  varnu::test::WriteFileBytes(
      path, varnu::test::ResultFileBytes({.kind = 700, .blocks = {HeatmapBlock(5, 2), bad}}));
  // The good block comes first, so this covers a failure in the middle of a file and not only at
  // its start.
  EXPECT_FALSE(ReadArtSatHeatmap(request, path));
}

}  // namespace
