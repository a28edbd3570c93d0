#include "orbits/comet_elements_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbits/comet_elements_test_lines.h"

namespace {

using comet_line_test::Line;

std::vector<OrbitRecord> Parse(std::string_view line) {
  std::vector<OrbitRecord> list;
  ParseCometElementsLine(line, list);
  return list;
}

TEST(CometElementsLineTest, FieldsComeFromTheirColumns) {
  const auto list = Parse(Line("22.7311", "20000101", "73P-B/Schwassmann-Wachmann"));
  ASSERT_EQ(list.size(), 1u);
  const OrbitRecord& r = list[0];
  EXPECT_EQ(r.elementType, 200);
  EXPECT_FALSE(r.positionValid);
  EXPECT_EQ(r.packedDesignation, "");
  EXPECT_EQ(r.perihelionYear, 1995);
  EXPECT_EQ(r.perihelionMonth, 9);
  EXPECT_EQ(r.perihelionDay, 22);
  EXPECT_DOUBLE_EQ(r.perihelionDistance, 0.933148);
  EXPECT_DOUBLE_EQ(r.eccentricity, 0.694829);
  EXPECT_DOUBLE_EQ(r.argumentOfPerihelion, 198.7977);
  EXPECT_DOUBLE_EQ(r.ascendingNode, 69.9020);
  EXPECT_DOUBLE_EQ(r.inclination, 11.4245);
  EXPECT_EQ(r.epochYear, 2000);
  EXPECT_EQ(r.epochMonth, 1);
  EXPECT_EQ(r.epochDay, 1);
  EXPECT_DOUBLE_EQ(r.epochJd, 2451544.5);
  EXPECT_FLOAT_EQ(r.absoluteMagnitude, 9.5f);
  EXPECT_FLOAT_EQ(r.slope, 4.0f);
  EXPECT_EQ(r.meanAnomaly, 0.0);
  EXPECT_EQ(r.meanMotion, 0.0);
  EXPECT_EQ(r.semiMajorAxis, 0.0);
  EXPECT_EQ(r.perihelionSecond, 0);
}

TEST(CometElementsLineTest, DayFractionGivesHourMinuteAndTimeOfDay) {
  const struct {
    const char* day;
    int wholeDay, hour, minute;
    double hours;
  } cases[] = {
      {"13.5   ", 13, 12, 0, 12.0}, {"13.5000", 13, 12, 0, 12.0},
      {" 1.5625", 1, 13, 30, 13.5}, {"30.5626", 30, 13, 30, 13.5024},
      {" 7.0000", 7, 0, 0, 0.0},    {"28.99  ", 28, 23, 45, 23.76},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    const auto list = Parse(Line(c.day, "20240301", "1P/Halley"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].perihelionDay, c.wholeDay);
    EXPECT_EQ(list[0].perihelionHour, c.hour);
    EXPECT_EQ(list[0].perihelionMinute, c.minute);
    EXPECT_NEAR(list[0].perihelionHours, c.hours, 1e-9);
  }
}

TEST(CometElementsLineTest, EpochOutsideItsYearsTakesThePerihelionDate) {
  const struct {
    const char* epoch;
    int year, month, day;
  } cases[] = {
      {"        ", 1995, 9, 22}, {"17991231", 1995, 9, 22},  {"30010101", 1995, 9, 22},
      {"18000101", 1800, 1, 1},  {"30001231", 3000, 12, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.epoch);
    const auto list = Parse(Line("22.7311", c.epoch, "1P/Halley"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].epochYear, c.year);
    EXPECT_EQ(list[0].epochMonth, c.month);
    EXPECT_EQ(list[0].epochDay, c.day);
  }
  // 1995-09-22 at 0 h.
  EXPECT_DOUBLE_EQ(Parse(Line("22.7311", "        ", "1P/Halley"))[0].epochJd, 2449982.5);
}

TEST(CometElementsLineTest, NameAndNumberText) {
  const std::string longName = "P/2010 A2 (LINEAR) with a remark that runs on aaa";  // 49
  ASSERT_EQ(longName.size(), 49u);
  const struct {
    std::string field;
    std::string name, number;
  } cases[] = {
      {"1P/Halley", "Halley", "1P"},
      {"   1P/Halley", "Halley", "1P"},
      {"73P-B/Schwassmann-Wachmann", "Schwassmann-Wachmann", "73P-B"},
      {"C/1995 O1 (Hale-Bopp)", "C/1995 O1 (Hale-Bopp)", ""},
      {"C/2021 A1  a remark after two blanks", "C/2021 A1", ""},
      {"P/2019 LD2 (ATLAS)", "P/2019 LD2 (ATLAS)", ""},
      {"2I/Borisov", "Borisov", "2I"},
      {"3D/Biela", "Biela", "3D"},
      {"12 P/Pons-Brooks", "Pons-Brooks", "12P"},
      {"141X/odd", "odd", "141"},
      {longName + "ZZZ", longName, ""},
      {longName.substr(0, 48) + " Z", longName.substr(0, 48), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const auto list = Parse(Line("22.7311", "20240301", c.field));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, c.name);
    EXPECT_EQ(list[0].numberText, c.number);
  }
}

TEST(CometElementsLineTest, PeriodicNumberAndPrefixOnTheirOwn) {
  const struct {
    const char* name;
    const char* number;
    const char* stripped;
  } cases[] = {
      {"", "", ""},      {"73P-", "73P-", "73P-"}, {"P/Halley", "", "P/Halley"},
      {"x1/y", "", "y"}, {"1P", "1P", "1P"},       {"9P/Tempel 1/a", "9P", "Tempel 1/a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractPeriodicNumber(c.name), c.number);
    std::string name = c.name;
    StripNumberPrefix(name);
    EXPECT_EQ(name, c.stripped);
  }
}

TEST(CometElementsLineTest, ShortLinesAndLinesWithoutAPerihelionDistanceAreNotUsed) {
  std::string noPoint = Line("22.7311", "20240301", "1P/Halley");
  noPoint.replace(30, 9, "  0 93314");
  std::string pointOutsideQ = noPoint;
  pointOutsideQ[29] = '.';  // column 30
  const std::string whole = Line("22.7311", "20240301", "1P/Halley");
  const struct {
    std::string line;
    bool used;
  } cases[] = {
      {whole, true},
      {whole.substr(0, 160), true},
      {whole.substr(0, 160) + "\r\n", true},
      {whole.substr(0, 159), false},
      {whole.substr(0, 159) + "\r\n", false},
      {noPoint, false},
      {pointOutsideQ, false},
      {std::string(200, ' '), false},
      {"", false},
      {Line("inf", "20240301", "1P/Halley"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Parse(c.line).size(), c.used ? 1u : 0u);
  }
}

}  // namespace
