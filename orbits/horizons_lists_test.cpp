#include "orbits/horizons_lists.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A major-body line: id in nine columns, name from column 11, alias from 59, padded to width
// characters before the line end.
std::string BodyLine(const std::string& id, const std::string& name, const std::string& alias,
                     std::size_t width = 79) {
  std::string line(width, ' ');
  line.replace(0, id.size(), id);
  line.replace(11, name.size(), name);
  line.replace(59, alias.size(), alias);
  return line + "\n";
}

TEST(MajorBodyList, EntriesOfLongNumericLines) {
  const std::string answer =
      "*******************************************************************************\n"
      " Multiple major-bodies match string \"*\"\n\n"
      "  ID#      Name                               Designation  IAU/aliases/other   \n"
      "  -------  ---------------------------------- -----------  ------------------- \n" +
      BodyLine("      699", "Saturn", "") +
      BodyLine("      -82", "Cassini (spacecraft)", "CASSINI") +
      BodyLine("      605", "SATURN II", "Enceladus", 78) +  // 79 with its line end
      BodyLine("   6x5   ", "Bad id", "") + BodyLine("         ", "No digit", "") +
      BodyLine("      399", "Earth", "Geocenter", 120);
  const std::vector<MajorBodyEntry> entries = ParseMajorBodyList(answer);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].numericId, 699);
  EXPECT_EQ(entries[0].id, "      699");
  EXPECT_EQ(entries[0].name, "Saturn" + std::string(28, ' '));
  EXPECT_EQ(entries[1].numericId, -82);
  EXPECT_EQ(entries[1].alias, "CASSINI" + std::string(13, ' '));
  EXPECT_EQ(entries[2].numericId, 399);
  EXPECT_EQ(entries[2].alias.size(), 20u);
}

TEST(MajorBodyList, FiltersIgnoreCase) {
  const std::vector<MajorBodyEntry> entries = ParseMajorBodyList(
      BodyLine("      699", "Saturn", "") + BodyLine("      601", "SATURN I", "Mimas") +
      BodyLine("      599", "Jupiter", ""));
  ASSERT_EQ(entries.size(), 3u);
  struct Case {
    const char* name;
    const char* alias;
    bool expected[3];
  } cases[] = {{"sat", "", {true, true, false}},
               {"", "", {true, true, true}},
               {"", "MIM", {false, true, false}},
               {"sat", "x", {false, false, false}}};
  for (const Case& c : cases)
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(MajorBodyMatches(entries[i], c.name, c.alias), c.expected[i])
          << c.name << "/" << c.alias << " " << i;
}

// A record line with its texts at the columns of the header below: 4, 14, 24 and 39.
std::string RecordLine(const std::string& number, const std::string& epoch,
                       const std::string& match, const std::string& primary) {
  std::string line(60, ' ');
  line.replace(4, number.size(), number);
  line.replace(14, epoch.size(), epoch);
  line.replace(24, match.size(), match);
  line.replace(39, primary.size(), primary);
  return line + "ATLAS\n";
}

TEST(HorizonsRecordTable, RecordsAtTheHeaderColumns) {
  const std::string answer =
      "*******************************************************************************\n"
      "JPL/DASTCOM                Small-body Index Search Results     2024-Jan-14 20:00:00\n\n"
      " Comet AND asteroid index search:\n\n"
      "    Record #  Epoch-yr  >MATCH DESIG<  Primary Desig  Name  \n"
      "    --------  --------  -------------  -------------  -------------------------\n" +
      RecordLine("90004451", "  2020", "C/2019 Y4-A", "C/2019 Y4-A") +
      RecordLine("90004452", "  2020", "C/2019 Y4-B", "C/2019 Y4-B") +
      "\n"
      " (2 matches. To SELECT, enter record # (integer), followed by semi-colon.)\n";
  const std::vector<HorizonsRecord> records = ParseHorizonsRecordTable(answer);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].recordNumber, "90004451");
  EXPECT_EQ(records[0].epochYear, "  2020  ");
  EXPECT_EQ(records[1].primaryDesignation, "C/2019 Y4-B  ");
}

TEST(HorizonsRecordTable, IncompleteHeadersAndEmptyTables) {
  struct Case {
    const char* answer;
    std::size_t records;
  } cases[] = {
      // Without "Primary Desig" the header does not count, until a complete one follows.
      {"    Record #  Epoch-yr  Name\n    90000001    2020     Foo\n", 0},
      {"    Record #  Epoch-yr  Name\n    90000001    2020     Foo\n"
       "    Record #  Epoch-yr  Primary Desig\n    90000002    2021     2021 AB1\n",
       1},
      {"    Record #  Epoch-yr  Primary Desig\n    --------  --------  -------------\n\n"
       "    90000003    2022     2022 CD2\n",
       0},
      {"RECORD #  EPOCH-YR  PRIMARY DESIG\n12345678  2020      2020 AB\n", 1},
      {"no table at all\n", 0},
      {"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseHorizonsRecordTable(c.answer).size(), c.records) << c.answer;
}

}  // namespace
