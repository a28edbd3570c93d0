#include "orbits/link_results.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "foundation/paths.h"
#include "orbits/obs_linker_cmd_line.h"
#include "tests/test_support.h"

namespace {

LinkResultRow Row(const char* nameB, int rank, double q, double median, double max) {
  LinkResultRow row;
  row.nameA = "A";
  row.nameB = nameB;
  row.rank = rank;
  row.q = q;
  row.median = median;
  row.max = max;
  return row;
}

template <typename T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(LinkResultsTest, SettingsFileHoldsTheVersionWordAndTheEightyBytes) {
  varnu::test::ScopedDataDir data;
  EXPECT_EQ(LoadLinkResultsSettings().linksPerObject, 2);  // no file: defaults
  EXPECT_DOUBLE_EQ(LoadLinkResultsSettings().qLimit, 1.3);
  EXPECT_FALSE(LoadLinkResultsSettings().excludeLowQ);

  ASSERT_TRUE(SaveLinkResultsSettings({true, 0.75, 4}));
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "settings_link_results.dat");
  ASSERT_EQ(bytes.size(), 84u);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 0x1ffff);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_DOUBLE_EQ(At<double>(bytes, 12), 0.75);
  EXPECT_EQ(At<std::int32_t>(bytes, 20), 4);
  for (std::size_t i = 24; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
  const LinkResultsSettings read = LoadLinkResultsSettings();
  EXPECT_TRUE(read.excludeLowQ);
  EXPECT_DOUBLE_EQ(read.qLimit, 0.75);
  EXPECT_EQ(read.linksPerObject, 4);

  // A foreign version word or a short file leaves the defaults.
  auto foreign = bytes;
  foreign[0] = 0x02;
  varnu::test::WriteFileBytes(data.path() / "settings_link_results.dat", foreign);
  EXPECT_EQ(LoadLinkResultsSettings().linksPerObject, 2);
  varnu::test::WriteFileBytes(data.path() / "settings_link_results.dat",
                              {bytes.begin(), bytes.begin() + 30});
  EXPECT_EQ(LoadLinkResultsSettings().linksPerObject, 2);
}

TEST(LinkResultsTest, FilterHidesByRankAndByQBelowTheLimit) {
  struct Case {
    int rank;
    double q;
    int linksPerObject;
    bool exclude;
    bool shown;
  };
  for (const Case c :
       {Case{2, 0.0, 2, false, true}, Case{3, 0.0, 2, false, false}, Case{3, 0.0, 3, false, true},
        Case{1, 1.3, 2, true, true}, Case{1, 1.29, 2, true, false}, Case{1, 0.0, 2, true, false},
        Case{1, 0.0, 2, false, true}}) {
    const LinkResultsSettings settings{c.exclude, 1.3, c.linksPerObject};
    EXPECT_EQ(IsLinkRowShown(Row("B", c.rank, c.q, 1, 1), settings), c.shown)
        << "rank " << c.rank << " q " << c.q << " links " << c.linksPerObject;
  }
}

TEST(LinkResultsTest, RowsSortByMaxAcrossObjectsAndCompareByColumn) {
  LinkResultRows rows;
  for (auto [name, max] : {std::pair{"B1", 3.0}, {"B2", 1.0}, {"B1", 2.0}, {"B2", 4.0}})
    rows.push_back(std::make_unique<LinkResultRow>(Row(name, 1, 0, 0, max)));
  SortLinkRowsByMax(rows);
  std::string order;
  for (const auto& row : rows) order += row->nameB + ":" + std::to_string(int(row->max)) + " ";
  EXPECT_EQ(order, "B2:1 B1:2 B1:3 B2:4 ");

  LinkResultRow a = Row("Zed", 1, 2.0, 0.5, 9.0), b = Row("alpha", 2, 1.0, 0.7, 3.0);
  a.nameA = "a1";
  b.nameA = "a2";
  a.listIndex = 4;
  b.listIndex = 1;
  struct Case {
    int column;
    int sign;
  };
  // Names compare byte-wise: "Zed" before "alpha".
  for (const Case c :
       {Case{0, 1}, Case{1, -1}, Case{2, -1}, Case{3, -1}, Case{4, 1}, Case{5, 1}, Case{6, 0}}) {
    const int got = CompareLinkRows(a, b, c.column);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << "column " << c.column;
  }
}

TEST(LinkResultsTest, CellsPrintTheNumbersWithSixDecimals) {
  const auto cells = LinkRowCells(Row("B", 1, 1.25, 0.5, 2.0), 3);
  EXPECT_EQ(cells, (std::vector<std::string>{"3", "A", "B", "0.500000", "2.000000", "1.250000"}));
}

TEST(LinkResultsTest, CsvRowsReadBackWithRanksByMedianPerObject) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "links.csv").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << "1,\"A1\",\"B1\",0.400000,0.900000\r\n"
           "2,\"A2\",\"B2\",0.300000,1.000000\r\n"
           "3,\"A3\",\"B1\",0.200000,1.500000\r\n";
  }
  const auto rows = ReadLinkResultsCsv(path);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0]->nameA, "A1");
  EXPECT_EQ((*rows)[0]->nameB, "B1");
  EXPECT_DOUBLE_EQ((*rows)[0]->median, 0.4);
  EXPECT_DOUBLE_EQ((*rows)[0]->max, 0.9);
  EXPECT_EQ((*rows)[0]->rank, 2);  // A3 has the smaller median for B1
  EXPECT_EQ((*rows)[1]->rank, 1);
  EXPECT_EQ((*rows)[2]->rank, 1);
  EXPECT_FALSE(ReadLinkResultsCsv((dir.path() / "missing.csv").string()));

  for (const char* bad :
       {"1,A1,\"B1\",0.4,0.9", "x,\"A1\",\"B1\",0.4,0.9", "1,\"A1\",\"B1\",0.4",
        "1,\"A1\",\"B1\",0.4,0.9,7", "1,\"A1\",\"B1\",zero,0.9", ",\"A\",\"B\",1,1"})
    EXPECT_FALSE(ParseLinkResultsCsvLine(bad)) << bad;
}

// The rows the linker writes in command-line mode read back as it wrote them.
TEST(LinkResultsTest, TheLinkersCsvReadsBack) {
  const std::vector<RankedLink> shown = {{"", "2024 AB1", "", "ab12 (night 1)", 1.4, 0.25, 0.5, 1},
                                         {"", "433", "", "ab12", 0.0, 0.125, 3.75, 2}};
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "out.csv").string();
  ASSERT_FALSE(WriteLinkResultsCsv(path, shown));
  const auto rows = ReadLinkResultsCsv(path);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0]->nameA, "2024 AB1");
  EXPECT_EQ((*rows)[0]->nameB, "ab12");  // cut at " (" by the writer
  EXPECT_DOUBLE_EQ((*rows)[1]->median, 0.125);
  EXPECT_DOUBLE_EQ((*rows)[1]->max, 3.75);
  EXPECT_EQ((*rows)[0]->rank, 2);
  EXPECT_EQ((*rows)[1]->rank, 1);
}

}  // namespace
