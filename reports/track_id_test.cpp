#include "reports/track_id.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

TEST(TrackId, ProvisionalDesignationLooks) {
  const struct {
    const char* text;
    bool provisional;
  } cases[] = {
      {"2019 MX1", true},   {"P/2005 N3", true},  {"C/2020 F3", true}, {"2019 A", true},
      {"2019MX1", false},   {"Ceres", false},     {"2019 ", false},    {"P/2005N3", false},
      {"P/205 N33", false}, {"P-2005 N3", false}, {"", false},         {"1P/Halley", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsProvisionalDesignation(c.text), c.provisional) << c.text;
}

TEST(TrackId, TrailingNumbersOfThreeToHundredDigits) {
  const std::string hundred(100, '7'), longer = "X" + std::string(101, '1');
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  const struct {
    std::string text;
    int digits;
    std::uint64_t value;
  } cases[] = {
      {"ABC0001", 4, 1},
      {"K12", 0, 0},
      {"12", 0, 0},
      {"123", 3, 123},
      {"A0099", 4, 99},
      {"12A", 0, 0},
      {"", 0, 0},
      {"T18446744073709551615", 20, kMax},
      {"T18446744073709551616", 20, kMax},
      {hundred, 100, kMax},
      {longer, 0, 0},
  };
  for (const auto& c : cases) {
    const TrailingNumber n = SplitTrailingNumber(c.text);
    EXPECT_EQ(n.digits, c.digits) << c.text;
    EXPECT_EQ(n.value, c.value) << c.text;
  }
}

TEST(TrackId, NextIdentifierKeepsTheWidth) {
  const std::string wide = "Q" + std::string(30, '9');
  const struct {
    std::string text, next;
  } cases[] = {
      {"", "ABC0001"},        {"ABC0001", "ABC0002"},
      {"ABC0999", "ABC1000"}, {"ABC9999", "ABC0000"},
      {"XY999", "XY000"},     {"999", "000"},
      {"XY12", "XY12"},       {"TRK", "TRK"},
      {"A0109", "A0110"},     {wide, "Q" + std::string(30, '0')},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    NextTrackId(text);
    EXPECT_EQ(text, c.next) << c.text;
  }
}

TEST(TrackId, SeriesFileHoldsThirtyZeroPaddedBytes) {
  ScopedDataDir data;
  const auto file = data.path() / "designation_ades2.dat";
  EXPECT_EQ(LoadLastTrackId(), "");
  ASSERT_TRUE(SaveLastTrackId("ABC0001"));
  std::vector<unsigned char> expected(30, 0);
  varnu::test::PutText(expected, 0, "ABC0001");
  EXPECT_EQ(ReadFileBytes(file), expected);
  EXPECT_EQ(LoadLastTrackId(), "ABC0001");

  WriteFileBytes(file, {});
  EXPECT_EQ(LoadLastTrackId(), "");
  // A field without its terminator is cut at its last byte; bytes past 30 are not read.
  WriteFileBytes(file, std::vector<unsigned char>(40, 'Z'));
  EXPECT_EQ(LoadLastTrackId(), std::string(29, 'Z'));
  WriteFileBytes(file, {'K', '0', '7'});
  EXPECT_EQ(LoadLastTrackId(), "K07");
}

}  // namespace
