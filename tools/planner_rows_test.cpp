#include "tools/planner_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "orbits/orbit_result_fixture.h"
#include "orbits/result_file_fixture.h"
#include "tests/test_support.h"

namespace {

SatEphemerisPoint Point(double ra, double dec, float altitude, int shadow) {
  SatEphemerisPoint p;
  p.ra = ra;
  p.dec = dec;
  p.altitude = altitude;
  p.azimuth = 123.0f;
  p.shadow = shadow;
  return p;
}

TEST(PlannerRowsTest, RowsOfEveryEntryInTimeOrder) {
  ArtSatRequest request;
  SatEntry& a = request.results.emplace_back();
  a.times = {300, 100};
  a.ephemeris = {Point(1, 2, 10, 0), Point(3, 4, 20, 1)};
  SatEntry& b = request.results.emplace_back();
  b.times = {200, 100, 50};
  b.ephemeris = {Point(5, 6, 30, 0), Point(7, 8, 40, 0)};  // a time without its point: left out
  const std::vector<PlannerRow> rows = PlannerRowsFromRequest(request);
  ASSERT_EQ(rows.size(), 4u);
  const double times[] = {100, 100, 200, 300}, ras[] = {3, 7, 5, 1};
  const bool visible[] = {false, true, true, true};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].time, times[i]) << i;
    EXPECT_EQ(rows[i].ra, ras[i]) << i;
    EXPECT_EQ(rows[i].dec, ras[i] + 1) << i;
    EXPECT_EQ(rows[i].visible, visible[i]) << i;
    EXPECT_EQ(rows[i].azimuth, 123.0f) << i;
  }
}

// The planner's files: a Find_Orb ephemeris text, and the online service's answer, which only
// counts with the planner's result kind.
TEST(PlannerRowsTest, RowsOfFindOrbTextsAndOnlineResults) {
  varnu::test::TempDir dir;
  constexpr double kTime = 1709251200.0, kJd = 2440587.5 + kTime / 86400.0;
  const auto text = dir.path() / "000_ephem.txt";
  std::ofstream(text) << std::to_string(kJd)
                      << " 150.5 -20.25 1.5 2.5 0 3 4 5 18.7 1.25 275 40 210 -18 0 -5 0\r\n"
                      << "not a line of 18 numbers\r\n";
  const auto online = [&](std::int32_t kind) {
    const auto path = dir.path() / ("result" + std::to_string(kind) + ".dat");
    varnu::test::WriteFileBytes(
        path,
        varnu::test::ResultFileBytes(
            {.kind = kind,
             .blocks = {varnu::test::EphemerisPointsBlock({{kTime, 77.0}, {kTime + 60, 78.0}})}}));
    return path.string();
  };
  const struct {
    std::string path;
    int source;
    std::vector<double> ras;
  } cases[] = {
      {text.string(), kEphSourceFindOrbText, {150.5}},
      {online(kOnlineResultPlanner), kEphSourceOnlineResult, {77.0, 78.0}},
      {online(kOnlineResultEphemeris), kEphSourceOnlineResult, {}},
      {(dir.path() / "missing").string(), kEphSourceFindOrbText, {}},
  };
  for (const auto& c : cases) {
    const std::vector<PlannerRow> rows = PlannerRowsFromFile(c.path, c.source);
    ASSERT_EQ(rows.size(), c.ras.size()) << c.path;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].ra, c.ras[i]) << c.path;
      EXPECT_NEAR(rows[i].time, kTime + 60.0 * i, 1e-3) << c.path;
      EXPECT_TRUE(rows[i].magnitude.has_value()) << c.path;
    }
  }
  const std::vector<PlannerRow> textRows =
      PlannerRowsFromFile(text.string(), kEphSourceFindOrbText);
  ASSERT_EQ(textRows.size(), 1u);
  EXPECT_FLOAT_EQ(*textRows[0].magnitude, 18.7f);
  EXPECT_FLOAT_EQ(textRows[0].rate, 1.25f);
  EXPECT_FLOAT_EQ(textRows[0].altitude, 40.0f);
  EXPECT_FLOAT_EQ(textRows[0].sunAltitude, -18.0f);
}

// The planner's result file: its header decides whether anything is read, and the first record
// that is too long or cut short ends the loading with the rows of the records before it.
TEST(PlannerRowsTest, OnlineResultTablesStopAtTheirFirstBadValue) {
  using varnu::test::EphemerisPointsBlock;
  using varnu::test::ResultFileBytes;
  varnu::test::TempDir dir;
  constexpr double kTime = 1709251200.0;
  const auto one = EphemerisPointsBlock({{kTime, 10.0}});
  const auto two = EphemerisPointsBlock({{kTime + 60, 20.0}, {kTime + 120, 21.0}});
  const auto file = [&](std::vector<std::vector<unsigned char>> blocks, std::int32_t count = -1,
                        std::int32_t largest = -1) {
    return ResultFileBytes({.kind = kOnlineResultPlanner,
                            .blocks = std::move(blocks),
                            .blockCount = count,
                            .largest = largest});
  };
  auto badMagic = file({one, two});
  varnu::test::Put<std::int32_t>(badMagic, 0, 0x20002);
  auto cutShort = file({one, two});
  cutShort.resize(cutShort.size() - 8);
  const auto oneBytes = static_cast<std::int32_t>(one.size());
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    std::vector<double> ras;
  } cases[] = {
      {"two records", file({one, two}), {10.0, 20.0, 21.0}},
      {"bad magic", badMagic, {}},
      {"count 0", file({one, two}, 0), {}},
      {"count 10000", file({one, two}, 10000), {}},
      {"count 9999 over two records", file({one, two}, 9999), {10.0, 20.0, 21.0}},
      {"maximum length 0", file({one, two}, -1, 0), {}},
      {"maximum length over 100 MiB", file({one, two}, -1, 104857601), {}},
      {"record over the maximum", file({one, two, one}, -1, oneBytes), {10.0}},
      {"file cut short", cutShort, {10.0}},
  };
  for (const auto& c : cases) {
    const auto path = dir.path() / "online_findorb_result.dat";
    varnu::test::WriteFileBytes(path, c.bytes);
    const std::vector<PlannerRow> rows = PlannerRowsFromFile(path.string(), kEphSourceOnlineResult);
    EXPECT_EQ(rows.size(), c.ras.size()) << c.name;
    for (std::size_t i = 0; i < std::min(rows.size(), c.ras.size()); ++i) {
      EXPECT_EQ(rows[i].ra, c.ras[i]) << c.name;
      EXPECT_NEAR(rows[i].time, kTime + 60.0 * static_cast<double>(i), 1e-3) << c.name;
    }
  }
}

TEST(PlannerRowsTest, FindOrbFileOfThreeGoodLinesAndOneBad) {
  varnu::test::TempDir dir;
  const auto text = dir.path() / "ephemeris.txt";
  {
    std::ofstream out(text);
    for (int i = 0; i < 3; ++i) {
      out << std::to_string(2460000.5 + i / 24.0) << " " << 10 + i
          << " 5 1.5 2.5 0 3 4 5 18.7 1.25 275 40 210 -18 0 -5 0\n";
      if (i == 1) out << "2460000.5 10 5 1.5 2.5 0 3 4 5 18.7 1.25 275 40 210 -18 0 -5\n";
    }
  }
  const std::vector<PlannerRow> rows = PlannerRowsFromFile(text.string(), kEphSourceFindOrbText);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].ra, 12.0);
  EXPECT_NEAR(rows[2].time - rows[0].time, 7200.0, 0.1);  // JDs of six decimals
}

TEST(PlannerRowsTest, DateCellsInEachFormat) {
  constexpr double kTen = 1717236000.0;  // 2024-06-01 10:00:00 UTC
  const struct {
    double time;
    int format;
    bool seconds;
    const char* text;
  } cases[] = {{kTen, 1, false, "2024-06-01 10:00"},
               {kTen + 59.97, 1, false, "2024-06-01 10:00"},  // minutes truncated
               {kTen + 59.97, 1, true, "2024-06-01 10:00:59.9"},
               {kTen + 5.3, 1, true, "2024-06-01 10:00:05.3"},
               {kTen, 0, false, "2024-06-1.416667"},
               {kTen + 43200.0, 0, true, "2024-06-1.916667"},
               {0.0, 0, false, "1970-01-1.000000"}};
  for (const auto& c : cases)
    EXPECT_EQ(PlannerDateCell(c.time, c.format, c.seconds), c.text) << c.time << " " << c.format;
}

TEST(PlannerRowsTest, SexagesimalTextsRoundBeforeSplitting) {
  const struct {
    double ra, dec;
    const char *raText, *decText;
  } cases[] = {{0, 0, "00 00 00.00", "+00 00 00.0"},
               {187.5, -12.5, "12 30 00.00", "-12 30 00.0"},
               {359.99999999, 89.999999, "00 00 00.00", "+90 00 00.0"},
               {15.0 * (1 + 2 / 60.0 + 3.456 / 3600), -0.5 / 3600, "01 02 03.46", "-00 00 00.5"},
               {-15.0, -0.01 / 3600, "23 00 00.00", "+00 00 00.0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRaHms(c.ra), c.raText) << c.ra;
    EXPECT_EQ(FormatDecDms(c.dec), c.decText) << c.dec;
  }
}

TEST(PlannerRowsTest, FastFollowTakesTheVisiblePointNearestAMinuteAhead) {
  const double now = 1704164645.0;  // 2024-01-02 03:04:05
  auto row = [](double t, float altitude, bool visible) {
    PlannerRow r;
    r.time = t;
    r.altitude = altitude;
    r.visible = visible;
    r.ra = 187.5;
    r.dec = 45.25;
    return r;
  };
  const std::vector<PlannerRow> rows = {
      row(now - 5, 30.0f, true),    // 65 s off
      row(now + 60, 5.0f, true),    // at 5 degrees: not above
      row(now + 61, 30.0f, false),  // in shadow
      row(now + 100, 30.0f, true),  // 40 s off
      row(now + 25, 30.0f, true),   // 35 s off: the nearest
      row(now + 95, 30.0f, true),   // 35 s off as well, later in the list
  };
  EXPECT_EQ(FastFollowLine(rows, now),
            "FastFollow: (2024-01-02T03:04:30) [12 30 00.00] [+45 15 00.0]");
  EXPECT_EQ(FastFollowLine(std::span(rows).subspan(1, 2), now),
            "FastFollow: Object not visible in next 10 minutes.");
}

TEST(PlannerRowsTest, IodRecordsOfRows) {
  PlannerRow r;
  r.time = 1704164645.5;
  r.ra = 10.25;
  r.dec = -5.5;
  EXPECT_FALSE(PlannerIodRecords(std::vector<PlannerRow>{r}));  // whose satellite is unknown
  r.catalogNumber = "25544";
  PlannerRow bright = r;
  bright.magnitude = 3.5f;
  bright.catalogNumber = "20580";
  const ObsRecordList records = *PlannerIodRecords(std::vector<PlannerRow>{bright, r});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(FieldText(records[0].permID), "20580");
  EXPECT_EQ(records[0].mag, 3.5);
  EXPECT_EQ(FieldText(records[1].permID), "25544");
  EXPECT_EQ(FieldText(records[1].provID), "");
  EXPECT_EQ(records[1].exposureFirst, 0.01);
  EXPECT_EQ(records[1].exposureLast, 0.01);
  EXPECT_EQ(records[1].timeFirst, r.time);
  EXPECT_EQ(records[1].timeLast, r.time);
  EXPECT_EQ(records[1].ra, 10.25);
  EXPECT_EQ(records[1].dec, -5.5);
  EXPECT_EQ(records[1].mag, 0.0);
}

}  // namespace
