#include "satellites/tle_text_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "satellites/tle_test_lines.h"
#include "tests/test_support.h"

namespace {

using sat_test::Line1;
using sat_test::Line2;
using sat_test::TleFields;

TleFields SecondSet() {
  TleFields f;
  f.catalog = 43013;
  f.designator = "17073A  ";
  f.epochYear = 5;
  f.epochDay = 300.25;
  f.inclination = 98.7;
  f.node = 10.5;
  f.eccentricity = 1234567;
  f.meanMotion = 14.19552;
  return f;
}

struct Expected {
  std::string catalog, designator, name;
  int epochYear;
  double epochDay, inclination, node, eccentricity, meanMotion;
};

Expected Of(const TleFields& f, std::string name) {
  return {std::to_string(f.catalog),
          f.designator,
          std::move(name),
          f.epochYear,
          f.epochDay,
          f.inclination,
          f.node,
          f.eccentricity * 1e-7,
          f.meanMotion};
}

void ExpectFields(const TLERecord& r, const Expected& e) {
  EXPECT_EQ(r.catalog, e.catalog);
  EXPECT_EQ(r.designator, e.designator);
  EXPECT_EQ(r.name, e.name);
  EXPECT_EQ(r.epochYear, e.epochYear);
  EXPECT_DOUBLE_EQ(r.epochDay, e.epochDay);
  EXPECT_DOUBLE_EQ(r.inclination, e.inclination);
  EXPECT_DOUBLE_EQ(r.ascendingNode, e.node);
  EXPECT_DOUBLE_EQ(r.eccentricity, e.eccentricity);
  EXPECT_DOUBLE_EQ(r.meanMotion, e.meanMotion);
}

TEST(TleTextFileTest, FieldsOfTwoAndThreeLineSets) {
  varnu::test::TempDir dir;
  const TleFields iss;
  const std::string l1 = Line1(iss), l2 = Line2(iss);
  const TleFields other = SecondSet();
  const std::string long_name(250, 'N');
  const struct {
    const char* what;
    std::string text;
    Expected expected;
  } cases[] = {
      {"marked name line", "0 SATELLITE A\n" + l1 + "\n" + l2 + "\n", Of(iss, "SATELLITE A")},
      {"plain name line", "SATELLITE A\n" + l1 + "\n" + l2 + "\n", Of(iss, "SATELLITE A")},
      {"trailing blanks kept", "SAT B   \r\n" + l1 + "\r\n" + l2 + "\r\n", Of(iss, "SAT B   ")},
      {"no name line", l1 + "\n" + l2 + "\n", Of(iss, "")},
      {"blank lines between", "\nX\n\n" + l1 + "\n \n\t\n" + l2, Of(iss, "X")},
      {"CR LF line ends", "0 ISS\r\n" + l1 + "\r\n" + l2 + "\r\n", Of(iss, "ISS")},
      {"the last of two sets",
       "0 A\n" + l1 + "\n" + l2 + "\n0 B\n" + Line1(other) + "\n" + Line2(other) + "\n",
       Of(other, "B")},
      {"long name cut", long_name + "\n" + l1 + "\n" + l2 + "\n",
       Of(iss, long_name.substr(0, 199))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir.path() / "set.txt";
    std::ofstream(path, std::ios::binary) << c.text;
    TLERecord record;
    record.name = "before";
    ASSERT_TRUE(ReadTleTextFile(path.string(), record, true));
    ExpectFields(record, c.expected);
  }
}

TEST(TleTextFileTest, FailuresAndTheUnclearedRecord) {
  varnu::test::TempDir dir;
  const TleFields iss;
  TleFields zero;
  zero.inclination = 0;
  zero.node = 0;
  zero.eccentricity = 0;
  zero.meanMotion = 0;
  const auto path = dir.path() / "set.txt";
  const auto read = [&](const std::string& text, TLERecord& record, bool clear) {
    std::ofstream(path, std::ios::binary) << text;
    return ReadTleTextFile(path.string(), record, clear);
  };
  TLERecord record;
  EXPECT_FALSE(read("0 ONLY NAME\n" + Line1(iss) + "\n", record, true));
  EXPECT_FALSE(read(Line2(iss) + "\n", record, true));
  EXPECT_FALSE(read("0 Z\n" + Line1(iss) + "\n" + Line2(zero) + "\n", record, true));
  EXPECT_FALSE(ReadTleTextFile((dir.path() / "missing.txt").string(), record, true));

  // Without clear the store fields and a name stay when the file has no name line.
  record = {};
  record.name = "KEPT";
  record.id = 7;
  record.label = "LEO";
  record.selected = record.refreshed = record.artSatMatch = 1;
  ASSERT_TRUE(read(Line1(iss) + "\n" + Line2(iss) + "\n", record, false));
  EXPECT_EQ(record.name, "KEPT");
  EXPECT_EQ(record.id, 7u);
  EXPECT_EQ(record.label, "LEO");
  EXPECT_EQ(record.selected + record.refreshed + record.artSatMatch, 3);
  ASSERT_TRUE(read(Line1(iss) + "\n" + Line2(iss) + "\n", record, true));
  EXPECT_EQ(record.name, "");
  EXPECT_EQ(record.id, 0u);
  EXPECT_EQ(record.label, "");
}

TEST(TleTextFileTest, LineKinds) {
  const struct {
    const char* line;
    int kind;
  } cases[] = {{"", 0},         {" 1 x", 0},      {"\tA", 0}, {"\r\n", 0},
               {"1 25544U", 1}, {"2 25544 1", 2}, {"1X", 0},  {"0 NAME", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TLERecord record;
    int kind = -1;
    EXPECT_TRUE(ClassifyTleTextLine(c.line, record, kind));
    EXPECT_EQ(kind, c.kind);
  }
}

}  // namespace
