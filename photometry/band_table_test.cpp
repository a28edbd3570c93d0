#include "photometry/band_table.h"

#include <gtest/gtest.h>

TEST(BandTable, NamesGiveTheirIndexOnlyWhenWhole) {
  const struct {
    const char* name;
    std::int32_t index;
  } cases[] = {
      {"U", 0},  {"B", 1},   {"V", 2},  {"R", 3},   {"Rc", 3},  {"I", 4},    {"Ic", 4},  {"SU", 5},
      {"SG", 6}, {"SR", 7},  {"SI", 8}, {"SZ", 9},  {"Uc", -1}, {"Bc", -1},  {"Vc", -1}, {"u", -1},
      {"v", -1}, {"sg", -1}, {"", -1},  {"R ", -1}, {" R", -1}, {"SZ1", -1}, {"RC", -1}, {"G", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(BandIndexFromName(c.name), c.index) << '"' << c.name << '"';
}

TEST(BandTable, IndicesGiveTheirNameAndBack) {
  EXPECT_EQ(BandNameFromIndex(3), "R");
  EXPECT_EQ(BandNameFromIndex(4), "I");
  EXPECT_EQ(BandNameFromIndex(9), "SZ");
  for (std::int32_t index : {-1, 10, -100, 1000}) EXPECT_EQ(BandNameFromIndex(index), "?");
  for (std::int32_t index = 0; index < kBandIndexCount; ++index)
    EXPECT_EQ(BandIndexFromName(BandNameFromIndex(index)), index);
}
