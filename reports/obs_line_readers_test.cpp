#include "reports/obs_line_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "reports/obs_line_test_lines.h"
#include "tests/test_support.h"

namespace {

using obs_line_test::Mpc80Line;
using obs_line_test::Observation;

std::string WriteLines(const varnu::test::TempDir& dir, const std::vector<std::string>& lines) {
  const std::string path = (dir.path() / "observations.txt").string();
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : lines) file << line << "\r\n";
  return path;
}

TEST(Mpc1992LineTest, DesignationColumnsGoToTheirIdentifier) {
  struct Case {
    std::string columns1to12, permID, provID, trkSub;
  };
  const Case cases[] = {
      {"00433       ", "00433", "", ""},    {"     K20A00B", "", "2020 AB", ""},
      {"     ABC1234", "", "", "ABC1234"},  {"     _NA0001", "", "2023 AB620", ""},
      {"    CK20F030", "", "", "CK20F030"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns1to12);
    const auto line = ParseMpc1992ObsLine(Observation().At(1, c.columns1to12).text);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->designation, c.columns1to12);
    EXPECT_EQ(line->permID, c.permID);
    EXPECT_EQ(line->provID, c.provID);
    EXPECT_EQ(line->trkSub, c.trkSub);
  }
}

TEST(Mpc1992LineTest, FieldsAreReadFromTheirColumns) {
  const std::string text = Observation().At(13, "*").At(14, "K").text;
  const auto line = ParseMpc1992ObsLine(text + "\r\n");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->rawLine, text);
  EXPECT_EQ(line->discovery, '*');
  EXPECT_EQ(line->note1, 'K');
  EXPECT_EQ(line->note2, 'C');
  EXPECT_EQ(line->dateText, "2024 01 14.75000 ");
  EXPECT_EQ(line->raText, "12 30 45.67 ");
  EXPECT_EQ(line->decText, "-05 10 20.1 ");
  EXPECT_EQ(line->magnitudeText, "17.2 ");
  EXPECT_FALSE(line->preciseTime || line->preciseRA || line->preciseMagnitude);
  EXPECT_EQ(line->year * 10000 + line->month * 100 + line->day, 20240114);
  EXPECT_EQ(line->hour, 18);
  EXPECT_EQ(line->minute, 0);
  EXPECT_EQ(line->time, MakeTime64Utc(2024, 1, 14, 18, 0, 0));
  EXPECT_NEAR(line->ra, (12 + 30 / 60.0 + 45.67 / 3600) * 15, 1e-9);
  EXPECT_NEAR(line->dec, -(5 + 10 / 60.0 + 20.1 / 3600), 1e-9);
  EXPECT_DOUBLE_EQ(line->magnitude, 17.2);
  EXPECT_EQ(line->band, 'V');
  EXPECT_EQ(line->station, "568");
  EXPECT_FALSE(line->satellite || line->roving || line->radar || line->ades);
}

TEST(Mpc1992LineTest, PreciseColumnsAndSignOfZeroDegrees) {
  const auto line = ParseMpc1992ObsLine(Observation()
                                            .At(16, "2024 01 14.123456")
                                            .At(33, "12 30 45.678")
                                            .At(45, "-00 30 00.00")
                                            .At(66, "17.25")
                                            .text);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->preciseTime && line->preciseRA && line->preciseMagnitude);
  EXPECT_DOUBLE_EQ(line->dec, -0.5);
  EXPECT_DOUBLE_EQ(line->magnitude, 17.25);
  // 0.123456 day = 2 h 57 min 46.5984 s
  EXPECT_EQ(line->hour, 2);
  EXPECT_EQ(line->minute, 57);
  EXPECT_NEAR(line->seconds, 46.5984, 1e-6);
  EXPECT_EQ(line->time, MakeTime64Utc(2024, 1, 14, 2, 57, 46));
}

TEST(Mpc1992LineTest, LengthYearAndMonthDecideAcceptance) {
  // Column 1 of a provisional designation's line is blank, so 79 characters lose nothing.
  const std::string good = Observation("     ").At(6, "K20A00B").text;
  struct Case {
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {good, true},
      {good.substr(1), true},
      {good.substr(1) + "\n", true},
      {good.substr(41), false},  // 39 characters
      {good + "X", false},
      {Mpc80Line{good}.At(16, "1799").text, false},
      {Mpc80Line{good}.At(16, "3001").text, false},
      {Mpc80Line{good}.At(16, "1800").text, true},
      {Mpc80Line{good}.At(21, "13").text, false},
      {Mpc80Line{good}.At(21, "00").text, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto line = ParseMpc1992ObsLine(c.text);
    ASSERT_EQ(line.has_value(), c.accepted);
    if (line) {
      EXPECT_EQ(line->rawLine.size(), 80u);
      EXPECT_EQ(line->station, "568");
      EXPECT_EQ(line->provID, "2020 AB");
    }
  }
}

// Satellite, roving and radar observations take the next line as their second line.
TEST(Mpc1992FileTest, SecondLinesBelongToTheirObservation) {
  varnu::test::TempDir dir;
  const std::string satellite = Observation("     ").At(6, "K20A00B").At(15, "S").text;
  const std::string satelliteSecond = Mpc80Line{}
                                          .At(1, "     K20A00B")
                                          .At(15, "s")
                                          .At(16, "2024 01 14.75000 ")
                                          .At(33, "1 +1234.5678 -2345.6789 +3456.7890")
                                          .At(78, "568")
                                          .text;
  const std::string roving = Observation().At(15, "V").At(78, "247").text;
  const std::string rovingSecond = Mpc80Line{}
                                       .At(1, "00433")
                                       .At(15, "v")
                                       .At(16, "2024 01 14.75000 ")
                                       .At(33, "1 289.5000   -33.2500    1234")
                                       .At(78, "247")
                                       .text;
  const std::string radar = Observation().At(15, "R").text;
  const std::string radarSecond = Mpc80Line{}.At(1, "00433").At(15, "r").At(33, "radar").text;
  const std::string otherSecond = Mpc80Line{satelliteSecond}.At(6, "K20A00C").text;
  const std::string path =
      WriteLines(dir, {satellite, satelliteSecond, roving, rovingSecond, radar, radarSecond,
                       satellite, otherSecond, Observation().text, satellite});
  ObsLineList list;
  ASSERT_TRUE(ReadMpc1992ObsFile(path, list));
  // The satellite with another designation on its second line and the one at the end of the
  // file are dropped; the plain line between them is read.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(list[0].satellite);
  EXPECT_EQ(list[0].satelliteLine, satelliteSecond.substr(32, 37));
  EXPECT_TRUE(list[1].roving);
  EXPECT_DOUBLE_EQ(list[1].pos1, -70.5);
  EXPECT_DOUBLE_EQ(list[1].pos2, -33.25);
  EXPECT_DOUBLE_EQ(list[1].pos3, 1234.0);
  EXPECT_TRUE(list[2].radar);
  EXPECT_EQ(list[2].radarLine, radarSecond);
  EXPECT_FALSE(list[3].satellite || list[3].roving || list[3].radar);
  for (const ObsLine& line : list) EXPECT_EQ(line.owner, nullptr);
}

TEST(Mpc1992FileTest, FileKindAndMissingFile) {
  varnu::test::TempDir dir;
  ObsLineList list;
  EXPECT_FALSE(ReadMpc1992ObsFile((dir.path() / "none.txt").string(), list));
  EXPECT_FALSE(IsMpc1992ObsFile((dir.path() / "none.txt").string()));
  EXPECT_FALSE(IsMpc1992ObsFile(dir.str()));
  EXPECT_FALSE(IsMpc1992ObsFile(WriteLines(dir, {"COD 568", "not an observation"})));
  EXPECT_TRUE(IsMpc1992ObsFile(WriteLines(dir, {"COD 568", Observation().text})));
  EXPECT_TRUE(ReadMpc1992ObsFile(WriteLines(dir, {"COD 568"}), list));
  EXPECT_TRUE(list.empty());
}

TEST(AdesPsvTest, HeaderNeedsObsTimeAndAnIdentifier) {
  struct Case {
    std::string line;
    bool header;
  };
  const Case cases[] = {
      {"permID |provID     |trkSub  |mode|stn |obsTime                 |ra", true},
      {"trkSub|obsTime", true},
      {" PROVID | OBSTIME \r\n", true},
      {"permID|provID|trkSub|stn|ra|dec", false},
      {"obsTime|ra|dec", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    AdesColumnMap map{};
    EXPECT_EQ(ParseAdesPsvHeader(c.line, map), c.header);
  }
  AdesColumnMap map{};
  ParseAdesPsvHeader("mode|stn|obsTime|provID", map);
  EXPECT_EQ(map[kAdesStn], 6001);
  EXPECT_EQ(map[kAdesObsTime], 6002);
  EXPECT_EQ(map[kAdesProvID], 6003);
  EXPECT_EQ(map[kAdesPermID], 0);
}

TEST(AdesPsvTest, RowsAreReadByTheirHeader) {
  varnu::test::TempDir dir;
  const std::string path = WriteLines(
      dir,
      {"# version=2017", "! observatory", "#  mpcCode 568",
       "permID |provID     |trkSub  |mode|stn |obsTime                 |ra         |dec        "
       "|mag  |band|notes|remarks|logSNR|pos1     |pos2    |pos3",
       "433    |           |        |CCD |568 |2024-01-14T18:00:05.678Z|187.69029  |-5.17225   "
       "|17.25|Vj  |K    |a note |1.25  |         |        |",
       "       |2020 AB    |        |CCD |247 |2024-01-14T18:00:05Z    |187.6902   |-5.1722    "
       "|17.2 |G   |     |       |      |-70.5    |-33.25  |1234",
       "       |           |ABC1234 |CCD |568 |1799-01-14T18:00:05Z    |187.6902   |-5.1722    "
       "|     |    |     |       |      |         |        |"});
  EXPECT_TRUE(IsAdesPsvObsFile(path));
  EXPECT_FALSE(IsMpc1992ObsFile(path));
  ObsLineList list;
  ASSERT_TRUE(ReadAdesPsvObsFile(path, list));
  ASSERT_EQ(list.size(), 2u);
  const ObsLine& first = list[0];
  EXPECT_TRUE(first.ades);
  EXPECT_EQ(first.permID, "433");
  EXPECT_EQ(first.designation, "00433       ");
  EXPECT_EQ(first.station, "568");
  EXPECT_DOUBLE_EQ(first.seconds, 5.678);
  EXPECT_TRUE(first.preciseTime && first.preciseRA && first.preciseMagnitude);
  EXPECT_EQ(first.time, MakeTime64Utc(2024, 1, 14, 18, 0, 5));
  EXPECT_DOUBLE_EQ(first.ra, 187.69029);
  EXPECT_DOUBLE_EQ(first.dec, -5.17225);
  EXPECT_DOUBLE_EQ(first.magnitude, 17.25);
  EXPECT_EQ(first.band, 'V');
  EXPECT_EQ(first.remarks, "a note");
  EXPECT_EQ(first.logSNR, "1.25");
  EXPECT_EQ(std::string({first.discovery, first.note1, first.note2}), " KC");
  const ObsLine& second = list[1];
  EXPECT_EQ(second.provID, "2020 AB");
  EXPECT_EQ(second.designation, "     K20A00B");
  EXPECT_FALSE(second.preciseTime || second.preciseRA || second.preciseMagnitude);
  EXPECT_TRUE(second.roving);
  EXPECT_EQ(std::string({second.discovery, second.note1, second.note2}), "  V");
  EXPECT_DOUBLE_EQ(second.pos1, -70.5);
  EXPECT_DOUBLE_EQ(second.pos2, -33.25);
  EXPECT_DOUBLE_EQ(second.pos3, 1234.0);
}

TEST(AdesPsvTest, FileWithoutHeaderIsRefused) {
  varnu::test::TempDir dir;
  ObsLineList list;
  const std::string path = WriteLines(dir, {"# permID|obsTime", Observation().text});
  EXPECT_FALSE(IsAdesPsvObsFile(path));
  EXPECT_FALSE(ReadAdesPsvObsFile(path, list));
  EXPECT_FALSE(ReadAdesPsvObsFile((dir.path() / "none.psv").string(), list));
  EXPECT_TRUE(list.empty());
}

// Fields that are not numbers in their columns, values out of range and occultations are
// refused rather than read as zeros.
TEST(Mpc1992LineTest, MalformedAndOutOfRangeFieldsRefuseTheLine) {
  struct Case {
    std::size_t column;
    const char* field;
    bool accepted;
  };
  const Case cases[] = {
      {33, "12 30 45.67 ", true},
      {33, "abc         ", false},
      {33, "24 00 00.00 ", false},
      {33, "12 60 00.00 ", false},
      {33, "12 30 60.00 ", false},
      {33, "12 30.123   ", true},
      {45, "+95 00 00.0 ", false},
      {45, "+90 00 00.0 ", true},
      {45, "+90 00 00.1 ", false},
      {45, " 05 10 20.1 ", false},
      {45, "-05 1x 20.1 ", false},
      {16, "2024 01 32.5     ", false},
      {16, "2024 01 00.5     ", false},
      {16, "2024 01 1x.5     ", false},
      {66, "abc  ", false},
      {66, "     ", true},
      {15, "E", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " '" + c.field + "'");
    EXPECT_EQ(ParseMpc1992ObsLine(Observation().At(c.column, c.field).text).has_value(),
              c.accepted);
  }
}

// Cells are whole numbers or times in range; a row without ra and dec, as an occultation row
// with raStar and decStar, is not an observation at RA 0, Dec 0.
TEST(AdesPsvTest, MalformedAndOutOfRangeCellsRefuseTheRow) {
  const std::string header = "trkSub|mode|stn|obsTime|ra|dec|mag|raStar|decStar";
  struct Case {
    const char* row;
    bool accepted;
  };
  const Case cases[] = {
      {"A1|CCD|568|2024-01-14T18:00:05.123456Z|187.69|-5.17|17.2||", true},
      {"A1|CCD|568|2024-01-14T18:00:05Z|abc|-5.17|17.2||", false},
      {"A1|CCD|568|2024-01-14T18:00:05Z|360.0|-5.17|17.2||", false},
      {"A1|CCD|568|2024-01-14T18:00:05Z|187.69|+95.0|17.2||", false},
      {"A1|CCD|568|2024-01-14T18:00:05Z|187.69|-5.17|x||", false},
      {"A1|CCD|568|2024-01-14T18:00:05Z|187.69|-5.17|99.9||", false},
      {"A1|CCD|568|2024-01-14T18:00:05Z|187.69|-5.17|||", true},
      {"A1|CCD|568|2024-01-14T25:00:05Z|187.69|-5.17|||", false},
      {"A1|CCD|568|2024-01-32T18:00:05Z|187.69|-5.17|||", false},
      {"A1|CCD|568|2024-01-14 18:00:05|187.69|-5.17|||", false},
      {"A1|OCC|568|2024-01-14T18:00:05Z|||| 36.44|5.96", false},
      {"A1|OCC|568|2024-01-14T18:00:05Z|187.69|-5.17|||", false},
  };
  AdesColumnMap map{};
  ASSERT_TRUE(ParseAdesPsvHeader(header, map));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(ParseAdesPsvRow(c.row, map).has_value(), c.accepted);
  }
  const std::optional<ObsLine> precise = ParseAdesPsvRow(cases[0].row, map);
  ASSERT_TRUE(precise);
  EXPECT_DOUBLE_EQ(precise->seconds, 5.123456);
}

}  // namespace
