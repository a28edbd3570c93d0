/*
 * Checks the comparison star list and both of its file formats, mostly by exporting known stars,
 * damaging the text and reading it back. Star and FullStar build the entries, and ExportCompStars
 * supplies the tagged text, so most cases exercise writer and parser together. The import cases
 * start from a list with known contents, because what matters there is that a refused file changes
 * neither the stars nor the chart identifier.
 */
#include "photometry/comp_star_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

#include "tests/test_support.h"

namespace {

// Sets the pixel position to 0 as ParseCompStarEntry does; the file does not carry it, and a byte
// comparison with a parsed entry would fail otherwise.
ComparisonEntry Star(double ra, double dec, const char* ident = "") {
  ComparisonEntry e;
  e.pixelX = e.pixelY = 0;
  std::strncpy(e.id, ident, sizeof e.id - 1);
  e.ra = ra;
  e.dec = dec;
  return e;
}

// Gives every band its own value, 12000, 12111, 12222 and so on, so that two swapped slots would
// show. Coordinates have at most six decimals, which the export prints in full, so they read back
// to the same doubles.
ComparisonEntry FullStar() {
  ComparisonEntry e = Star(150.123456, -20.654321, "UCAC4 347-055555");
  std::strcpy(e.id2, "104");
  e.instrumentalMagnitude = -9.5;
  e.magnitude = 13.25;
  e.measured[1] = 61234.5;
  for (int slot = 0; slot < kBandSlots; ++slot)
    e.bandMilli[slot] = static_cast<std::uint16_t>(12000 + 111 * slot);
  e.bandMilli[kSlotBP] = 65000;  // beyond a signed 16-bit number
  e.kind = kCatalogUcac4;
  e.flags = 0x0283;
  return e;
}

std::string Text(const std::vector<unsigned char>& bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(CompStarList, AStarWithinHalfAnArcsecondIsAlreadyThere) {
  CompStarList list;
  EXPECT_EQ(list.Add(Star(150.0, 20.0)), CompStarList::AddResult::kAdded);
  EXPECT_EQ(list.Add(Star(150.0, 20.0)), CompStarList::AddResult::kDuplicate);
  // 0.45" and 0.6" lie on either side of the 0.5" limit. The last star is only 0.15" from the
  // refused one, yet it is added, because a refused star never enters the list.
  EXPECT_EQ(list.Add(Star(150.0, 20.0 + 0.45 / 3600.0)), CompStarList::AddResult::kDuplicate);
  EXPECT_EQ(list.Add(Star(150.0, 20.0 + 0.6 / 3600.0)), CompStarList::AddResult::kAdded);
  EXPECT_EQ(list.entries().size(), 2u);
}

TEST(CompStarList, RowsRemovedAndMarkedByIndex) {
  CompStarList list;
  // The stars are a degree apart in right ascension, so Add refuses none and row k holds the star
  // named k.
  for (int k = 0; k < 5; ++k) list.Add(Star(150.0 + k, 20.0, std::to_string(k).c_str()));
  // Row 9 does not exist in a list of five and must be passed over without effect.
  const std::size_t check[] = {1, 3, 9};
  list.SetCheckStar(check, true);
  EXPECT_EQ(list.entries()[1].flags, kCompStarCheck);
  EXPECT_EQ(list.entries()[2].flags, 0);
  const std::size_t unmark[] = {3};
  list.SetCheckStar(unmark, false);
  EXPECT_EQ(list.entries()[3].flags, 0);
  // These are indices from before the removal; if they shifted as rows went, the survivors would
  // not be 1 and 4.
  const std::size_t rows[] = {0, 2, 3};
  list.Remove(rows);
  ASSERT_EQ(list.entries().size(), 2u);
  EXPECT_STREQ(list.entries()[0].id, "1");
  EXPECT_STREQ(list.entries()[1].id, "4");
}

TEST(CompStarList, TaggedExportReadsBackToTheSameBytes) {
  const ComparisonEntry full = FullStar();
  const ComparisonEntry plain = Star(0.5, 89.9);
  const ComparisonEntry entries[] = {full, plain};
  const std::string text = ExportCompStars(entries, "X12345AB");
  const std::string head =
      "<aavso_chart_id>X12345AB</aavso_chart_id>\r\n<comp_star>\r\n<ident>UCAC4 347-055555";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("<label>104</label>\r\n<ra>150.123456</ra>\r\n<dec>-20.654321</dec>\r\n"
                      "<inst_mag>-9.500000</inst_mag>\r\n<default_mag>13.250000</default_mag>\r\n"
                      "<flux>61234.500000</flux>\r\n<mag_U>12000</mag_U>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("<mag_BP>65000</mag_BP>\r\n<idx_catalog>2</idx_catalog>\r\n"
                      "<flags>643</flags>\r\n</comp_star>\r\n\r\n<comp_star>"),
            std::string::npos);
  const CompStarFile read = ParseCompStarFile(text);
  EXPECT_EQ(read.chartId, "X12345AB");
  ASSERT_EQ(read.entries.size(), 2u);
  // Compares whole objects, so fields that the file leaves out must also have the same values in
  // both.
  EXPECT_EQ(std::memcmp(&read.entries[0], &full, sizeof full), 0);
  EXPECT_EQ(ExportCompStars(read.entries, read.chartId), text);

  EXPECT_EQ(ExportCompStars({}, "C1"), "<aavso_chart_id>C1</aavso_chart_id>\r\n");
  EXPECT_EQ(ExportCompStars({}, ""), "");
}

TEST(CompStarList, TaggedBlocksWithMissingElements) {
  const ComparisonEntry one[] = {FullStar()};
  const std::string block = ExportCompStars(one, "");
  // Cuts out each named element with its whole line, from the opening tag through the CR LF.
  const auto without = [&](std::initializer_list<std::string> tags) {
    std::string text = block;
    for (const std::string& tag : tags) {
      const std::size_t at = text.find("<" + tag + ">");
      text.erase(at, text.find("\r\n", at) + 2 - at);
    }
    return text;
  };
  // Old files have no RP and BP; a block without its flags is skipped, the next one read.
  const CompStarFile old = ParseCompStarFile(without({"mag_RP", "mag_BP"}));
  ASSERT_EQ(old.entries.size(), 1u);
  EXPECT_EQ(old.entries[0].bandMilli[kSlotRP], 0);
  EXPECT_EQ(old.entries[0].bandMilli[kSlotBP], 0);
  EXPECT_EQ(old.entries[0].flags, 0x0283);
  // Three blocks in a row, of which only the last is complete. The missing flags must not be taken
  // from the block that follows, which holds because each block is parsed from its own text alone.
  const CompStarFile mixed = ParseCompStarFile(without({"flags"}) + without({"ra"}) + block);
  ASSERT_EQ(mixed.entries.size(), 1u);
  EXPECT_EQ(mixed.entries[0].flags, 0x0283);
  // Tags in another case; a truncated last block is dropped.
  std::string upper = block;
  // Changes one opening and one closing tag to capitals, so the search for blocks and the search
  // for elements both have to ignore case.
  for (const char* tag : {"<IDENT>", "</COMP_STAR>"}) {
    std::string lower = tag;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    upper.replace(upper.find(lower), lower.size(), tag);
  }
  // The added 200 characters open a second block and never close it, so one star remains.
  const CompStarFile cased = ParseCompStarFile(upper + block.substr(0, 200));
  ASSERT_EQ(cased.entries.size(), 1u);
  EXPECT_STREQ(cased.entries[0].id, "UCAC4 347-055555");
}

// A file cut within a star replaces nothing, even where the stars before the cut are whole.
TEST(CompStarList, ACutFileLeavesTheListOfThree) {
  const varnu::test::TempDir dir;
  std::vector<ComparisonEntry> four;
  for (int i = 0; i < 4; ++i) four.push_back(Star(150.0 + i, -20.0, "new"));
  const std::string tagged = ExportCompStars(four, "NEW");
  // Ends as the offset of the third block. The second block's closing tag and blank line take 16
  // characters, so a cut 40 characters before that offset falls among the second block's elements.
  std::size_t third = 0;
  for (int block = 0; block < 3; ++block) third = tagged.find("<comp_star>", third + 1);
  std::string lines;
  for (int star = 1; star <= 2; ++star)
    for (const char* field : {"RA", "DE", "MAG", "BMINUSV", "VMINUSR"})
      lines += "COMPSTAR_00" + std::to_string(star) + "_" + field + ": 1.5\r\n";
  // The first cut leaves no closing tag at all, so the text goes to the line parser and the
  // opening tag alone marks it truncated. The third ends in "</comp_st" after three whole stars.
  // The last takes off the 27 characters of the final line and three more, which leaves star 002
  // with four of its five fields.
  const struct {
    const char* name;
    std::string text;
  } cuts[] = {
      {"within the first block", tagged.substr(0, 60)},
      {"within the second block", tagged.substr(0, third - 40)},
      {"within the last closing tag", tagged.substr(0, tagged.rfind("</comp_star>") + 9)},
      {"within the second line star", lines.substr(0, lines.size() - 30)},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.name);
    CompStarList list;
    for (int i = 0; i < 3; ++i) list.Add(Star(10.0 + i, 10.0, "kept"));
    list.SetChartId("OLD");
    const std::string path = (dir.path() / "cut.txt").string();
    varnu::test::WriteFileBytes(path, {c.text.begin(), c.text.end()});
    EXPECT_EQ(ImportCompStarFile(list, path), CompStarImport::kTruncated);
    ASSERT_EQ(list.entries().size(), 3u);
    EXPECT_STREQ(list.entries()[2].id, "kept");
    EXPECT_EQ(list.chartId(), "OLD");
  }
}

// The early COMPSTAR_002_DE comes while RA is awaited, so star 002 gets its declination from the
// later line, -21. Star 003 lacks its last field and is not stored.
TEST(CompStarList, CompstarLineFile) {
  const std::string text =
      "COMPSTAR_001_RA: 150.25\r\nCOMPSTAR_001_DE: -20.5\r\nCOMPSTAR_001_MAG: 12.5\r\n"
      "COMPSTAR_001_BMINUSV: 0.6\r\nCOMPSTAR_001_VMINUSR: 0.4\r\n"
      "a comment\r\nCOMPSTAR_002_DE: 9\r\n"  // out of order: ignored
      "COMPSTAR_002_RA: 151\r\nCOMPSTAR_002_DE: -21\r\nCOMPSTAR_002_MAG: 13\r\n"
      "COMPSTAR_002_BMINUSV: 0.6\r\nCOMPSTAR_002_VMINUSR: 0.4\r\n"
      "COMPSTAR_003_RA: 152\r\nCOMPSTAR_003_DE: -22\r\nCOMPSTAR_003_MAG: 14\r\n"
      "COMPSTAR_003_BMINUSV: 0.6\r\n";
  const CompStarFile file = ParseCompStarFile(text);
  ASSERT_EQ(file.entries.size(), 2u);
  EXPECT_EQ(file.entries[0].ra, 150.25);
  EXPECT_EQ(file.entries[0].dec, -20.5);
  EXPECT_EQ(file.entries[0].magnitude, 12.5);
  EXPECT_EQ(file.entries[1].dec, -21.0);
  for (const ComparisonEntry& e : file.entries) EXPECT_EQ(e.flags, 515);
  // The awaited prefix ends in a space, so a line that stops at the colon does not match it.
  EXPECT_EQ(ParseCompStarFile("COMPSTAR_001_RA:\r\n").entries.size(), 0u);
}

// All the failing imports run against one list, so a change made by any of them would show in the
// checks after the loop.
TEST(CompStarList, AFailedImportKeepsTheList) {
  const varnu::test::TempDir dir;
  CompStarList list;
  list.Add(Star(10.0, 10.0, "kept"));
  list.SetChartId("OLD");
  const ComparisonEntry one[] = {FullStar()};
  const std::string good = ExportCompStars(one, "NEW");
  const struct {
    const char* name;
    std::string text;
    CompStarImport result;
  } bad[] = {
      {"truncated", good.substr(0, good.size() / 2), CompStarImport::kTruncated},
      {"no stars", "nothing here\r\n", CompStarImport::kNoStars},
      {"empty", "", CompStarImport::kNoStars},
  };
  for (const auto& c : bad) {
    const std::string path = (dir.path() / "bad.txt").string();
    varnu::test::WriteFileBytes(path, {c.text.begin(), c.text.end()});
    EXPECT_EQ(ImportCompStarFile(list, path), c.result) << c.name;
  }
  // This path is never written, which makes it the unreadable case.
  EXPECT_EQ(ImportCompStarFile(list, (dir.path() / "missing.txt").string()),
            CompStarImport::kUnreadable);
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_STREQ(list.entries()[0].id, "kept");
  EXPECT_EQ(list.chartId(), "OLD");

  // Export, import, export: the same bytes.
  const std::string path = (dir.path() / "good.txt").string();
  // The good file replaces the kept star and the old identifier, and exporting the list must then
  // give the text that was imported.
  varnu::test::WriteFileBytes(path, {good.begin(), good.end()});
  ASSERT_EQ(ImportCompStarFile(list, path), CompStarImport::kImported);
  EXPECT_EQ(list.chartId(), "NEW");
  const std::string again = (dir.path() / "again.txt").string();
  ASSERT_TRUE(ExportCompStarFile(list, again));
  EXPECT_EQ(Text(varnu::test::ReadFileBytes(again)), good);
}
