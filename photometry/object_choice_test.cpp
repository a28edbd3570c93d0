/*
 * Tests number parsing, the searches, text cleaning, comet designations and the two choice files
 * on records built in memory. Only the last test touches the disk, inside a scoped data folder,
 * and it examines raw bytes so that the file layout is checked along with the values.
 */
#include "photometry/object_choice.h"

#include <gtest/gtest.h>

#include "orbits/orbit_record_cache.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

OrbitRecord Record(std::string number, std::string name) {
  OrbitRecord r;
  r.numberText = std::move(number);
  r.name = std::move(name);
  return r;
}

TEST(ObjectChoiceTest, NumbersOfTexts) {
  // "1P" gives 1 because parsing stops at the letter. The row of nines stays within the 31-digit
  // limit but overflows an int, hence 0.
  const struct {
    const char* text;
    int number;
  } cases[] = {{"(433)", 433},
               {"433 Eros", 433},
               {" ( 12 ) ", 12},
               {"Eros", 0},
               {"", 0},
               {"1P", 1},
               {"99999999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseObjectNumber(c.text), c.number) << c.text;
}

TEST(ObjectChoiceTest, SearchesKeepDatabaseOrder) {
  // "(4330)" contains the text 433 but must not match, since whole numbers are compared.
  const std::vector<OrbitRecord> db{Record("(433)", "Eros"), Record("(1)", "Ceres"),
                                    Record("(4330)", "Vivaldi"), Record("", "  2018 WJ  "),
                                    Record("(433)", "Eros copy")};
  const auto byNumber = FindObjectsByNumber(db, 433);
  ASSERT_EQ(byNumber.size(), 2u);
  // Addresses are compared: the results point into db and are not copies.
  EXPECT_EQ(byNumber[0], &db[0]);
  EXPECT_EQ(byNumber[1], &db[4]);
  const auto byName = FindObjectsByName(db, "EROS");
  ASSERT_EQ(byName.size(), 2u);
  EXPECT_EQ(FindObjectsByName(db, "2018 wj").size(), 1u);

  // 250 matches, more than the limit, so the search has to stop early.
  const std::vector<OrbitRecord> many(250, Record("(7)", "Iris"));
  EXPECT_EQ(FindObjectsByName(many, "iris").size(), kMostNameMatches);
}

TEST(ObjectChoiceTest, CleanedTextsAndCometDesignations) {
  EXPECT_EQ(CleanChoiceText("  (433)  "), "433");
  EXPECT_EQ(CleanChoiceText("Eros\r\n"), "Eros");
  // Nine digits are one too many for a periodic number, so that case falls back to its name and
  // fails there as well. "X/" has the slash but not an accepted letter, and "P/2019 LD2" has no
  // parenthesis, so its name stays empty.
  const struct {
    const char* number;
    const char* name;
    bool comet;
    const char* designation;
    const char* cometName;
  } cases[] = {
      {"29P", "Schwassmann-Wachmann", true, "29P", "Schwassmann-Wachmann"},
      {"123456789P", "Too long", false, "", ""},
      {"", "C/2020 F3 (NEOWISE)", true, "C/2020 F3", "NEOWISE"},
      {"", "P/2019 LD2", true, "P/2019 LD2", ""},
      {"(433)", "Eros", false, "", ""},
      {"", "X/2020 A1 (Odd)", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto comet = DeriveCometDesignation(Record(c.number, c.name));
    ASSERT_EQ(comet.has_value(), c.comet);
    if (!comet) continue;
    EXPECT_EQ(comet->designation, c.designation);
    EXPECT_EQ(comet->name, c.cometName);
  }
}

TEST(ObjectChoiceTest, ConfirmedChoiceFiles) {
  ScopedDataDir data;
  OrbitRecord eros = Record("(433)", "Eros");
  eros.eccentricity = 0.2227;
  ASSERT_TRUE(WriteChosenObject(eros));
  const auto bytes = ReadFileBytes(data.path() / "settings_chosen_object.dat");
  ASSERT_EQ(bytes.size(), 4u + kOrbitRecordBytes);
  // The version word 0x1ffff is stored low byte first: ff ff 01 00.
  EXPECT_EQ(bytes[0], 0xff);
  EXPECT_EQ(bytes[2], 0x01);
  const OrbitRecord back = DecodeOrbitRecord(
      std::span<const unsigned char, kOrbitRecordBytes>(bytes.data() + 4, kOrbitRecordBytes));
  EXPECT_EQ(back.name, "Eros");
  EXPECT_EQ(back.eccentricity, 0.2227);

  EXPECT_FALSE(StoreCometName(eros));
  // Must come before the comet is stored below, which creates this file.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "stored_comet_name.txt"));
  ASSERT_TRUE(StoreCometName(Record("", "C/2020 F3 (NEOWISE)")));
  const auto text = ReadFileBytes(data.path() / "stored_comet_name.txt");
  const std::string stored(text.begin(), text.end());
  // The search starts at the CR LF ending the time line, because the time itself changes from run
  // to run.
  EXPECT_NE(stored.find("\r\nC/2020 F3\r\nNEOWISE\r\n"), std::string::npos) << stored;
}

}  // namespace
