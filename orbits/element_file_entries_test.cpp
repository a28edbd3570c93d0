/*
 * Checks loading, saving, row formatting and file naming of element entries against real files in
 * a temporary folder. A fixture writes a main file and its companion and loads both into one list,
 * main file first. The cases then inspect that list, or save it and compare the resulting text.
 */
#include "orbits/element_file_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orbits/mpcorb_line_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::TempDir;

// Stands in both files below, so the tests show that the load mode decides whether it is taken.
const std::string kReg =
    "reg: num=[433] name=[Eros] epoch_jd=[2460200.5] H=[10.38] M=[310.5] Peri=[178.9] "
    "Node=[304.3] Incl=[10.8] e=[0.2227] n=[0.5598] a=[1.458]";
// Has no H, M, n or a field, which gives the row test cells without a value.
const std::string kCmt =
    "cmt: num=[] name=[C/2024 A1] epoch_jd=[2460600.5] peri_jd=[2460388.0] Peri=[200.0] "
    "Node=[10.0] e=[0.9] Incl=[45.0] q=[1.2]";

// Drops the two-character line end, because a loaded entry holds its line without one.
std::string MainLine() {
  std::string line = varnu::test::MpcorbLine(varnu::test::ErosFields());
  return line.substr(0, line.size() - 2);
}

void WriteText(const fs::path& path, const std::string& text) {
  // Binary mode keeps CR LF as written. The temporary stream closes at the end of the statement,
  // so the text is on disk before a load.
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
  const auto bytes = varnu::test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

struct ElementFiles {
  // Declared first because both paths below are built from it.
  TempDir dir;
  fs::path main = dir.path() / "custom.txt";
  fs::path companion = fs::path(ElementCompanionFile(dir.str(), kElementsCustom));

  ElementFiles() {
    WriteText(main, MainLine() + "\r\n" + kReg + "\r\n");
    WriteText(companion, kReg + "\r\n" + kCmt + "\r\n");
  }
  // Loading appends, so the second call must not clear what the first one found.
  std::vector<ElementEntry> Load() {
    std::vector<ElementEntry> entries;
    EXPECT_TRUE(
        LoadElementEntries(main.string(), kElementsCustom, ElementLoadMode::kMain, entries));
    EXPECT_TRUE(LoadElementEntries(companion.string(), kElementsCustom, ElementLoadMode::kCompanion,
                                   entries));
    return entries;
  }
};

TEST(ElementFileEntriesTest, KeyValueLinesComeOnlyFromTheCompanion) {
  ElementFiles f;
  const auto entries = f.Load();
  // The two files hold four lines. The key=[value] line in the main file is skipped, which leaves
  // three entries.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].line, MainLine());
  EXPECT_EQ(entries[1].line, kReg);
  EXPECT_FALSE(entries[1].comet);
  EXPECT_TRUE(entries[2].comet);
  EXPECT_EQ(f.companion.filename(), "COMET.CUSTOM");

  const auto eros = ElementEntryCells(entries[0], 1);
  EXPECT_EQ(eros[0], "1");
  EXPECT_EQ(eros[3], "10.38");
  EXPECT_EQ(eros[5], "2023-09-13");
  EXPECT_EQ(eros[10], "0.222710");
  const auto comet = ElementEntryCells(entries[2], 3);
  for (int column : {3, 4, 6, 11, 12}) EXPECT_EQ(comet[column], "---") << column;
  EXPECT_EQ(comet[2], "C/2024 A1");
}

TEST(ElementFileEntriesTest, SaveSplitsLinesAndKeepsCompanionBlocks) {
  ElementFiles f;
  const auto entries = f.Load();
  // An empty result means success, hence the false assertion.
  ASSERT_FALSE(SaveElementEntries(entries, f.main.string(), f.companion.string()));
  EXPECT_EQ(ReadText(f.main), MainLine() + "\r\n");
  // The minor-planet line goes to the companion because of its key=[value] form, although its
  // comet flag is false.
  EXPECT_EQ(ReadText(f.companion), kReg + "\r\n" + kCmt + "\r\n");

  // An empty list is a valid save that empties both files.
  ASSERT_FALSE(SaveElementEntries({}, f.main.string(), f.companion.string()));
  EXPECT_EQ(ReadText(f.main), "");
  EXPECT_EQ(ReadText(f.companion), "");
}

TEST(ElementFileEntriesTest, ErrorsAndCopyNames) {
  std::vector<ElementEntry> entries;
  EXPECT_FALSE(
      LoadElementEntries("/no/such/file", kElementsNeocp, ElementLoadMode::kMain, entries));
  // An empty main path has its own message, distinct from a path that cannot be written.
  EXPECT_EQ(SaveElementEntries({}, "", "").value_or(""), "No file path available");
  EXPECT_EQ(SaveElementEntries({}, "/no/such/folder/x.txt", "").value_or(""),
            "Unable to open file for writing");
  EXPECT_EQ(ElementCopyPath("/out/elements"), "/out/elements.txt");
  EXPECT_EQ(ElementCopyPath("/out/elements.dat"), "/out/elements.dat");
  EXPECT_EQ(ElementCompanionFile("/d", kElementsMpcorb), "");
  EXPECT_EQ(ElementFileTitle(kElementsRecent), "Orbital Elements [RECENTLY CONFIRMED]");
  EXPECT_EQ(ElementFileTitle(7), "Orbital Elements");
}

}  // namespace
