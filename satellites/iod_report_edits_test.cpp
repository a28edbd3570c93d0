#include "satellites/iod_report_edits.h"

#include <gtest/gtest.h>

#include "reports/obs_record.h"
#include "satellites/iod_observations.h"
#include "satellites/iod_test_text.h"
#include "tests/iod_checker.h"

namespace {

using iod_test::At;
using iod_test::Line;

std::string Cols(std::string_view line, std::size_t first, std::size_t last) {
  return std::string(line.substr(first - 1, last - first + 1));
}

IodReportSettings AllOverrides() {
  IodReportSettings s = iod_test::DefaultSettings();
  SetFieldText(s.objectNumber, "123");
  SetFieldText(s.designation, "24 001B\r\nX");
  SetFieldText(s.station, "4321");
  s.conditionIndex = 6;
  s.behaviourIndex = 13;
  s.timeUncertaintyIndex = 0;
  s.positionUncertaintyIndex = 0;
  for (std::uint8_t* flag :
       {&s.overrideObjectNumber, &s.overrideDesignation, &s.overrideStation, &s.overrideCondition,
        &s.overrideBehaviour, &s.overrideTimeUncertainty, &s.overridePositionUncertainty})
    *flag = 1;
  return s;
}

TEST(IodOverridesTest, EachFlagRewritesItsColumns) {
  const std::string line = Line(At(1, 2, 3.0), 100.0, 20.0);
  const IodReportSettings all = AllOverrides();
  const std::string out = ApplyIodOverrides(all, line + "\r\n");
  ASSERT_EQ(out.size(), line.size() + 2);
  EXPECT_EQ(out.substr(line.size()), "\r\n");
  EXPECT_EQ(Cols(out, 1, 5), "123  ");
  EXPECT_EQ(Cols(out, 7, 15), "24 001B  ");
  EXPECT_EQ(Cols(out, 17, 20), "4321");
  EXPECT_EQ(out[21], 'C');
  EXPECT_EQ(Cols(out, 42, 43), "15");
  EXPECT_EQ(Cols(out, 63, 64), "34");
  EXPECT_EQ(out[65], 'V');
  EXPECT_TRUE(iod::CheckLine(out.substr(0, line.size())).empty());
  // Everything else stays.
  for (std::size_t column : {6, 16, 21, 23, 41, 44, 62, 65})
    EXPECT_EQ(out[column - 1], line[column - 1]);
  EXPECT_EQ(Cols(out, 24, 40), Cols(line, 24, 40));
  EXPECT_EQ(Cols(out, 45, 61), Cols(line, 45, 61));
  EXPECT_EQ(Cols(out, 67, 73), Cols(line, 67, 73));

  // One flag at a time changes only its own columns.
  struct Case {
    std::uint8_t IodReportSettings::*flag;
    std::size_t first, last;
  } cases[] = {{&IodReportSettings::overrideObjectNumber, 1, 5},
               {&IodReportSettings::overrideDesignation, 7, 15},
               {&IodReportSettings::overrideStation, 17, 20},
               {&IodReportSettings::overrideCondition, 22, 22},
               {&IodReportSettings::overrideTimeUncertainty, 42, 43},
               {&IodReportSettings::overridePositionUncertainty, 63, 64},
               {&IodReportSettings::overrideBehaviour, 66, 66}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    IodReportSettings one = all;
    for (const Case& other : cases) one.*(other.flag) = 0;
    one.*(c.flag) = 1;
    std::string expected = line;
    expected.replace(c.first - 1, c.last - c.first + 1, Cols(out, c.first, c.last));
    EXPECT_EQ(ApplyIodOverrides(one, line), expected);
  }
}

TEST(IodOverridesTest, ShortLinesStationLinesAndNoFlagsStay) {
  const IodReportSettings all = AllOverrides();
  const std::string line = Line(At(1, 2, 3.0), 100.0, 20.0);
  const std::string station =
      iod_test::StationLine("0001", 28.5, -81.25, 12, "An observer with a long name, and more");
  ASSERT_GE(station.size(), 64u);
  // Long lines the IOD reader does not take: a station line, one whose number has two
  // characters, a comment, an 80-column observation, a line with a point in it.
  const std::string dotted = line + " 1.5";
  const std::string kept[] = {
      station,
      iod_test::StationLine("01", 28.5, -81.25, 12, "An observer with a long name, and more"),
      "# " + std::string(70, 'x'),
      "    433         C2024 01 14.75000 12 30 45.67 -05 10 20.1          17.2 V      568", dotted};
  for (const std::string& k : kept) {
    ASSERT_GE(k.size(), 64u);
    EXPECT_EQ(ApplyIodOverrides(all, k + "\r\n"), k + "\r\n") << k;
  }
  EXPECT_EQ(ApplyIodOverrides(all, line.substr(0, 63) + "\r\n"), line.substr(0, 63) + "\r\n");
  EXPECT_NE(ApplyIodOverrides(all, line.substr(0, 64)), line.substr(0, 64));
  EXPECT_EQ(ApplyIodOverrides(all, line.substr(0, 64)).size(), 66u);
  EXPECT_EQ(ApplyIodOverrides(iod_test::DefaultSettings(), line), line);

  const std::string text = iod_test::Report({station}, {line, line});
  const std::string rewritten = ApplyIodOverridesToText(all, text);
  EXPECT_EQ(rewritten.size(), text.size());
  EXPECT_EQ(ApplyIodOverridesToText(iod_test::DefaultSettings(), text), text);
  EXPECT_EQ(ParseIodObservations(rewritten).at(1).station, "4321");
}

TEST(SimulatedErrorTest, TimeErrorRollsTheDate) {
  const double before = static_cast<double>(MakeTime64Utc(2023, 12, 31, 23, 59, 59)) + 0.7;
  const std::string line = Line(before, 100.0, 20.0);
  ASSERT_EQ(Cols(line, 24, 40), "20231231235959700");
  const std::string out = AddSimulatedError(line + "\r\n", kSimulatedTimeError, 0.5);
  EXPECT_EQ(Cols(out, 24, 40), "20240101000000200");
  EXPECT_EQ(out.substr(0, 23), line.substr(0, 23));
  EXPECT_EQ(out.substr(40), line.substr(40) + "\n");

  // Every amount of the menu, forward and the time columns only.
  for (double amount : {0.1, 0.2, 0.5, 1.0, 5.0}) {
    SCOPED_TRACE(amount);
    const std::string moved = AddSimulatedError(line, kSimulatedTimeError, amount);
    const auto reading = ParseIodLine(moved.substr(0, moved.size() - 1));
    ASSERT_TRUE(reading);
    EXPECT_NEAR(reading->time - before, amount, 1e-6);
  }
}

TEST(SimulatedErrorTest, MillisecondsOfAMovedTimeAreRounded) {
  const std::string line = Line(At(4, 5, 6.0), 100.0, 20.0);
  ASSERT_EQ(Cols(line, 24, 40), "20240309040506000");
  EXPECT_EQ(Cols(AddSimulatedError(line, kSimulatedTimeError, 0.9986), 24, 40),
            "20240309040506999");
  EXPECT_EQ(Cols(AddSimulatedError(line, kSimulatedTimeError, 0.9996), 24, 40),
            "20240309040507000");
}

TEST(SimulatedErrorTest, PositionErrorAlternatesItsSign) {
  const std::vector<std::string> lines = {Line(At(1, 0, 0), 100.0, 20.0),
                                          Line(At(1, 1, 0), 101.0, -21.0),
                                          Line(At(1, 2, 0), 102.0, 22.0)};
  const std::string text = iod_test::Report({iod_test::StationLine("0001", 1.5, 2.5, 3)}, lines);
  const std::string out = AddSimulatedError(text, kSimulatedPositionError, 36.0);
  const std::vector<IodObservation> in = ParseIodObservations(text);
  const std::vector<IodObservation> moved = ParseIodObservations(out);
  ASSERT_EQ(moved.size(), 3u);
  const double step = 36.0 / 3600.0;
  const double signs[] = {1, -1, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(moved[i].rightAscension - in[i].rightAscension, signs[i] * step, 2e-4);
    EXPECT_NEAR(moved[i].declination - in[i].declination, signs[i] * step, 2e-4);
    EXPECT_EQ(moved[i].time, in[i].time);
  }
  // The station block and markers come through, each line now ending in '\n' only.
  EXPECT_EQ(out.find('\r'), std::string::npos);
  EXPECT_EQ(out.substr(0, 21), "------ Station ------");
  EXPECT_NE(out.find("\n------ end ------\n"), std::string::npos);
}

TEST(SimulatedErrorTest, EachLineKeepsItsAngleFormat) {
  for (char format : {'1', '2', '3', '7'}) {
    SCOPED_TRACE(format);
    std::string line = Line(At(1, 0, 0), 100.0, 20.0);
    line[44] = format;
    FormatIodAngles(line, format, 100.0, 20.0);
    const std::string out = AddSimulatedError(line, kSimulatedPositionError, 36.0);
    EXPECT_EQ(out[44], format);
    const auto reading = ParseIodLine(out.substr(0, out.size() - 1));
    ASSERT_TRUE(reading);
    EXPECT_NEAR(reading->angles.declination, 20.01, 1e-3);
    EXPECT_NEAR(reading->angles.rightAscension, 100.01, 1e-3);
  }
}

}  // namespace
