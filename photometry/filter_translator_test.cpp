/*
 * The tests cover the filter table from both sides: translating values and splitting keyword text
 * in memory, then editing rows and storing the table in a temporary data folder. Most start from
 * the default table, whose five rows occupy indexes 0 to 4, so the first added entry lands in row
 * 5.
 */
#include "photometry/filter_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;

// Reads the first UsedRowCount() rows, which are the used ones only while no free row lies between
// them. That holds after the defaults, after additions to them and after RemoveFilterEntries.
std::vector<std::string> Values(const FilterTable& table) {
  std::vector<std::string> values;
  for (std::size_t i = 0; i < table.UsedRowCount(); ++i) values.push_back(table.Row(i).value);
  return values;
}

}  // namespace

TEST(FilterTranslator, DefaultsTranslateExactValuesOnly) {
  FilterTranslator translator;
  translator.ParseKeywordList(FilterTable{});
  EXPECT_EQ(translator.keywords(), (std::vector<std::string>{"FILTER", "FILTERS"}));
  // The lower-case "r" and the "R" with a trailing blank show that a value is neither case-folded
  // nor trimmed before the lookup.
  const struct {
    const char* value;
    std::int32_t band, filter;
  } cases[] = {
      {"U", 109, 113}, {"B", 100, 101}, {"V", 101, 102}, {"R", 102, 103},
      {"I", 103, 104}, {"r", -1, -1},   {"R ", -1, -1},  {"---", -1, -1},
  };
  for (const auto& c : cases) {
    const FilterTranslation t = translator.Translate(c.value);
    EXPECT_EQ(t.magBand, c.band) << c.value;
    EXPECT_EQ(t.filter, c.filter) << c.value;
  }
}

TEST(FilterTranslator, KeywordListText) {
  // Blanks vanish even inside a keyword, so "FIL TER" is read as FILTER, and a text of only blanks
  // and commas gives no keyword at all.
  const struct {
    const char* text;
    std::vector<std::string> keywords;
  } cases[] = {
      {"FILTER, FILTERS", {"FILTER", "FILTERS"}},
      {"FILTER,,FILTERS,", {"FILTER", "FILTERS"}},
      {"FIL TER,\tINSFLNAM", {"FILTER", "INSFLNAM"}},
      {"FILTER, FILT2\r\nFILTERS", {"FILTER", "FILT2"}},
      {"FILTER\nFILTERS", {"FILTER"}},
      {" , ,", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFilterKeywords(c.text), c.keywords) << c.text;
  EXPECT_EQ(ParseFilterKeywords(std::string(300, 'K'))[0].size(), 255u);
}

TEST(FilterTranslator, EntriesAddedRemovedByTheirRow) {
  FilterTable table;
  EXPECT_EQ(AddFilterEntry(table, "", 0, 0), AddFilterResult::kEmptyValue);
  ASSERT_EQ(AddFilterEntry(table, "V", 3, 5), AddFilterResult::kAdded);  // a second "V"
  ASSERT_EQ(AddFilterEntry(table, "---", 1, 0), AddFilterResult::kAdded);
  // The second "V" took row 5 with choices 3 and 5, hence 103 and 105.
  EXPECT_EQ(table.Row(5).magBand, 103);
  EXPECT_EQ(table.Row(5).filter, 105);
  FilterTranslator translator;
  translator.ParseKeywordList(table);
  EXPECT_EQ(translator.Translate("V").magBand, 101);  // the first equal row wins
  EXPECT_EQ(translator.Translate("---").magBand, 101);

  // The second "V" is list row 5: it goes, the first stays.
  const std::size_t secondV[] = {5};
  // Removal goes by position and not by value, so the default "V" in row 2 keeps its band 101 and
  // "---" moves up from row 6 to row 5.
  RemoveFilterEntries(table, secondV);
  EXPECT_EQ(Values(table), (std::vector<std::string>{"U", "B", "V", "R", "I", "---"}));
  EXPECT_EQ(table.Row(2).magBand, 101);
  const std::size_t rows[] = {1, 3};
  RemoveFilterEntries(table, rows);
  EXPECT_EQ(Values(table), (std::vector<std::string>{"U", "V", "I", "---"}));
  EXPECT_FALSE(table.Row(4).used);

  // Four rows are in use here, so 36 additions succeed before the table reports that it is full.
  while (AddFilterEntry(table, "X", 0, 0) == AddFilterResult::kAdded) {
  }
  EXPECT_EQ(table.UsedRowCount(), kFilterTableRows);
  EXPECT_EQ(AddFilterEntry(table, "Y", 0, 0), AddFilterResult::kTableFull);
  EXPECT_EQ(AddFilterEntry(table, std::string(60, 'L'), 0, 0), AddFilterResult::kTableFull);
  // The full table above refuses the long value, so its cut to 39 characters is checked on a new
  // one.
  FilterTable cut;
  AddFilterEntry(cut, std::string(60, 'L'), 0, 0);
  EXPECT_EQ(cut.Row(5).value, std::string(39, 'L'));
}

TEST(FilterTranslator, FileReadBackByteForByte) {
  ScopedDataDir data;
  // Every byte set, the reserved ones too: the table goes back to disk as it came.
  std::vector<unsigned char> file(4 + kFilterTableBytes);
  varnu::test::Put(file, 0, std::int32_t{0x1FFFF});
  // Since 7 is odd, k * 7 + 1 runs through all 256 byte values, so a byte that is lost or
  // normalized shows up in the comparison.
  for (std::size_t k = 4; k < file.size(); ++k) file[k] = static_cast<unsigned char>(k * 7 + 1);
  // The text has 16 characters, and the 17th byte is the NUL. Without it the keyword text would
  // run on into the pattern.
  varnu::test::PutText(file, 4, std::string("FILTER, INSFLNAM", 17));  // with its NUL
  varnu::test::WriteFileBytes(data.path() / kFilterTranslatorFile, file);
  FilterTable table;
  ASSERT_TRUE(LoadFilterTable(table));
  EXPECT_EQ(ParseFilterKeywords(table.KeywordText()),
            (std::vector<std::string>{"FILTER", "INSFLNAM"}));
  ASSERT_TRUE(SaveFilterTable(table));
  EXPECT_EQ(varnu::test::ReadFileBytes(data.path() / kFilterTranslatorFile), file);

  const struct {
    const char* name;
    std::int32_t version;
    std::size_t bytes;
  } bad[] = {{"another version", 0x20000, kFilterTableBytes}, {"truncated", 0x1FFFF, 4000}};
  for (const auto& c : bad) {
    std::vector<unsigned char> other(4 + c.bytes, 0x41);
    varnu::test::Put(other, 0, c.version);
    varnu::test::WriteFileBytes(data.path() / kFilterTranslatorFile, other);
    FilterTable loaded;
    // A changed keyword text proves that the defaults seen afterwards come from LoadFilterTable
    // and not from the constructor.
    loaded.SetKeywordText("X");
    EXPECT_FALSE(LoadFilterTable(loaded)) << c.name;
    EXPECT_EQ(loaded.KeywordText(), "FILTER, FILTERS") << c.name;
    EXPECT_EQ(Values(loaded), (std::vector<std::string>{"U", "B", "V", "R", "I"})) << c.name;
  }
}
