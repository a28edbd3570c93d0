#include "orbits/element_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ElementBlocksTest, ValuesNeedABlankBeforeTheKeyAndAClosingBracket) {
  const std::string line = "reg num=[433] Node=[12.5] e=[0.25] a=[1.5 name=[Eros]";
  EXPECT_EQ(BlockValue(line, "num"), "433");
  EXPECT_EQ(BlockValue(line, "e"), "0.25");
  EXPECT_EQ(BlockValue(line, "Node"), "12.5");
  EXPECT_EQ(BlockValue(line, "de"), "");
  // The value of a runs to the next bracket, which closes the name.
  EXPECT_EQ(BlockValue(line, "a"), "1.5 name=[Eros");
  EXPECT_EQ(BlockValue("reg x=[1", "x"), "");
  EXPECT_EQ(BlockValue("reg H=[]", "H"), "");
}

TEST(ElementBlocksTest, MinorPlanetBlock) {
  std::vector<OrbitRecord> list;
  EXPECT_TRUE(ParseMinorPlanetBlock(
      "reg num=[433] name=[Eros] epoch_jd=[2460200.5] H=[10.38] M=[310.5] Peri=[178.9] "
      "Node=[304.3] Incl=[10.8] e=[0.2227] n=[0.5598] a=[1.458]\r\n",
      list, kElementsNeocp));
  ASSERT_EQ(list.size(), 1u);
  const OrbitRecord& r = list[0];
  EXPECT_EQ(r.elementType, kElementsNeocp);
  EXPECT_EQ(r.numberText, "433");
  EXPECT_EQ(r.name, "Eros");
  EXPECT_EQ(r.packedDesignation, "00433      ");
  EXPECT_EQ(r.epochJd, 2460200.5);
  EXPECT_EQ(r.epochYear, 2023);
  EXPECT_EQ(r.epochMonth, 9);
  EXPECT_EQ(r.epochDay, 13);
  EXPECT_FLOAT_EQ(r.absoluteMagnitude, 10.38f);
  EXPECT_EQ(r.slope, 0.0f) << "no G key";
  EXPECT_EQ(r.meanAnomaly, 310.5);
  EXPECT_EQ(r.argumentOfPerihelion, 178.9);
  EXPECT_EQ(r.ascendingNode, 304.3);
  EXPECT_EQ(r.inclination, 10.8);
  EXPECT_EQ(r.eccentricity, 0.2227);
  EXPECT_EQ(r.meanMotion, 0.5598);
  EXPECT_EQ(r.semiMajorAxis, 1.458);

  EXPECT_FALSE(ParseMinorPlanetBlock("cmt num=[1P]", list, kElementsNeocp));
  EXPECT_FALSE(ParseMinorPlanetBlock(" reg num=[1]", list, kElementsNeocp));
  EXPECT_EQ(list.size(), 1u);
}

TEST(ElementBlocksTest, TextsAreCutAndDesignationsPacked) {
  struct Case {
    std::string line;
    std::string number, name, packed;
  };
  const Case cases[] = {
      {"reg name=[2023 AB12]", "", "2023 AB12", "     K23A12"},
      {"reg num=[123456789012345] name=[" + std::string(60, 'n') + "]", "12345678901",
       std::string(49, 'n'), "12345      "},
      {"reg name=[C34AB]", "", "C34AB", "     C34AB "},
  };
  for (const Case& c : cases) {
    std::vector<OrbitRecord> list;
    ASSERT_TRUE(ParseMinorPlanetBlock(c.line, list, kElementsCustom)) << c.line;
    EXPECT_EQ(list[0].numberText, c.number) << c.line;
    EXPECT_EQ(list[0].name, c.name) << c.line;
    EXPECT_EQ(list[0].packedDesignation, c.packed) << c.line;
  }
}

TEST(ElementBlocksTest, CometBlock) {
  std::vector<OrbitRecord> list;
  // Perihelion 2023-09-13 07:30 UT (0.3125 of a day after midnight).
  EXPECT_TRUE(ParseCometBlock(
      "cmt num=[12P] name=[Pons-Brooks] epoch_jd=[2460400.5] peri_jd=[2460200.8125] "
      "Peri=[199.0] Node=[255.9] e=[0.9546] Incl=[74.2] q=[0.7808]",
      list));
  ASSERT_EQ(list.size(), 1u);
  const OrbitRecord& r = list[0];
  EXPECT_EQ(r.elementType, kElementsComet);
  EXPECT_EQ(r.numberText, "12P");
  EXPECT_EQ(r.packedDesignation, "0012P      ");
  EXPECT_EQ(r.epochYear, 2024);
  EXPECT_EQ(r.epochMonth, 3);
  EXPECT_EQ(r.epochDay, 31);
  EXPECT_EQ(r.perihelionYear, 2023);
  EXPECT_EQ(r.perihelionMonth, 9);
  EXPECT_EQ(r.perihelionDay, 13);
  EXPECT_EQ(r.perihelionHour, 7);
  EXPECT_EQ(r.perihelionMinute, 30);
  EXPECT_EQ(r.perihelionSecond, 0);
  EXPECT_DOUBLE_EQ(r.perihelionHours, 7.5);
  EXPECT_EQ(r.perihelionDistance, 0.7808);
  EXPECT_EQ(r.eccentricity, 0.9546);
  EXPECT_EQ(r.inclination, 74.2);
  EXPECT_FALSE(ParseCometBlock("reg num=[12P]", list));
}

}  // namespace
