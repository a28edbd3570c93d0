#include "orbits/packed_number.h"

#include <gtest/gtest.h>

namespace {

// The MPC's packed permanent designations: five digits below 100000, a letter for the
// ten-thousands up to 619999 (A = 10, a = 36), then a tilde and four base-62 digits counted
// from 620000.
TEST(PackedNumberTest, PacksAndUnpacksEveryForm) {
  struct Case {
    const char* decimal;
    const char* packed;
  };
  const Case cases[] = {
      {"0", "00000"},      {"433", "00433"},     {"3202", "03202"},     {"50000", "50000"},
      {"99999", "99999"},  {"100000", "A0000"},  {"100345", "A0345"},   {"134034", "D4034"},
      {"203289", "K3289"}, {"360017", "a0017"},  {"619999", "z9999"},   {"620000", "~0000"},
      {"620061", "~000z"}, {"3140113", "~AZaz"}, {"15396335", "~zzzz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackNumber(c.decimal), c.packed) << c.decimal;
    EXPECT_EQ(UnpackNumber(c.packed), c.decimal) << c.packed;
  }
  EXPECT_EQ(UnpackTildeNumber("~0000"), "620000");
  EXPECT_EQ(UnpackTildeNumber("~AZaz"), "3140113");
  EXPECT_EQ(PackNumber("000433"), "00433");
}

TEST(PackedNumberTest, RefusesWhatHasNoPackedForm) {
  for (const char* decimal : {"", "12a", " 12", "-5", "+5", "15396336", "99999999999999999999"})
    EXPECT_EQ(PackNumber(decimal), std::nullopt) << decimal;
  for (const char* packed : {"", "#1234", "~00", "~00#0"})
    EXPECT_EQ(UnpackNumber(packed), "") << packed;
  EXPECT_EQ(UnpackNumber("D"), "130000");
}

TEST(PackedNumberTest, Base62DigitsBothWays) {
  for (int value = 0; value < 62; ++value) EXPECT_EQ(Base62Value(Base62Digit(value)), value);
  EXPECT_EQ(Base62Digit(10), 'A');
  EXPECT_EQ(Base62Digit(36), 'a');
  EXPECT_EQ(Base62Digit(-1), 'z');
  EXPECT_EQ(Base62Digit(62), '0');
  for (char other : {'\0', '~', '_', '-', ' '}) EXPECT_EQ(Base62Value(other), std::nullopt);
}

}  // namespace
