#include "orbits/repository_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::TempDir;

// An 80-column observation of 2020 AB at the given "YYYY MM DD.ddddd" date.
std::string Mpc80(const std::string& date) {
  std::string line = "     K20A00B  C" + date + " 01 02 03.46 -00 00 00.5 ";
  line.resize(65, ' ');
  line += "18.5 R      X05";
  return line;
}

const char* kAdesHeader = "permID|provID|trkSub|mode|stn|obsTime|ra|dec";

std::string AdesRow(const std::string& time) {
  return "|2020 AB||CCD|X05|" + time + "|15.5|-0.5";
}

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

RepositoryItemCells CellsOf(const fs::path& file) {
  return FormatRepositoryItem(ReadRepositoryItem(file.string()));
}

TEST(RepositoryItemsTest, CountsArcAndDatesPerFile) {
  TempDir dir;
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    RepositoryItemCells want;  // item and filename not compared
  };
  const std::vector<Case> cases = {
      {"one observation", {Mpc80("2024 01 14.75000")}, {"", "", "1", "---", "---", "---"}},
      {"80 columns out of order",
       {Mpc80("2024 01 16.25000"), Mpc80("2024 01 14.75000"), Mpc80("2024 01 15.00000")},
       {"", "", "3", "1.500000", "2024-01-14", "2024-01-16"}},
      {"ADES rows",
       {kAdesHeader, AdesRow("2024-03-02T00:00:00Z"), AdesRow("2024-02-29T12:00:00Z")},
       {"", "", "2", "1.500000", "2024-02-29", "2024-03-02"}},
      {"ADES rows within one second",
       {kAdesHeader, AdesRow("2024-03-01T00:00:00.9Z"), AdesRow("2024-03-01T00:00:00.2Z")},
       {"", "", "2", "---", "---", "---"}},
      {"not observations", {"some notes", "about nothing"}, {"", "", "0", "---", "---", "---"}},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.path() / "obj.txt";
    WriteLines(file, c.lines);
    const RepositoryItemCells cells = CellsOf(file);
    EXPECT_EQ(cells.count, c.want.count) << c.what;
    EXPECT_EQ(cells.arc, c.want.arc) << c.what;
    EXPECT_EQ(cells.firstDate, c.want.firstDate) << c.what;
    EXPECT_EQ(cells.lastDate, c.want.lastDate) << c.what;
  }
}

TEST(RepositoryItemsTest, ListsTheFoldersTxtFilesAndSortsByColumn) {
  TempDir dir;
  WriteLines(dir.path() / "b.txt", {Mpc80("2024 01 14.75000"), Mpc80("2024 01 15.75000")});
  WriteLines(dir.path() / "a.TXT", {Mpc80("2024 01 14.75000")});
  WriteLines(dir.path() / "notes.doc", {Mpc80("2024 01 14.75000")});
  fs::create_directory(dir.path() / "c.txt");

  auto items = FillRepositoryItems(dir.str());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].row, 1);
  EXPECT_EQ(items[1].row, 2);
  EXPECT_EQ(FormatRepositoryItem(items[1]).item, "2");

  SortRepositoryItems(items, RepositoryItemColumn::kFilename, true);
  EXPECT_EQ(items[0].path, dir.str() + "/a.TXT");
  EXPECT_EQ(items[1].path, dir.str() + "/b.txt");
  SortRepositoryItems(items, RepositoryItemColumn::kCount, false);
  EXPECT_EQ(items[0].count, 2);
  EXPECT_EQ(items[1].count, 1);
  EXPECT_TRUE(FillRepositoryItems((dir.path() / "missing").string()).empty());
}

}  // namespace
