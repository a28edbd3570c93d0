#include "foundation/checked_file_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/full_disk.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using varnu::test::FolderNames;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedFullDisk;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

namespace {

const std::vector<unsigned char> kOld = {'o', 'l', 'd', '\r', '\n'};
const std::string kLong(4096, 'x');

std::vector<unsigned char> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(CheckedFileWrite, WholeFileGivesNothingOrTheTextOfWhatFailed) {
  TempDir dir;
  const fs::path file = dir.path() / "list.csv";
  const fs::path taken = dir.path() / "taken.csv";
  fs::create_directory(taken);
  const struct {
    const char* name;
    fs::path path;
    bool fullDisk;
    std::optional<std::string> problem;
  } cases[] = {
      {"written", file, false, std::nullopt},
      {"full disk", file, true, "Could not write '" + file.string() + "'"},
      {"a folder in the file's place", taken, false, "no start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(file, kOld);
    std::optional<std::string> problem;
    {
      std::optional<ScopedFullDisk> full;
      if (c.fullDisk) full.emplace();
      problem = WriteWholeFile(c.path.string(), kLong, "no start");
    }
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(ReadFileBytes(file), c.problem || c.path != file ? kOld : Bytes(kLong));
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_EQ(FolderNames(dir.path()).size(), 2u) << "no temporary is left";
  }
}

TEST(CheckedFileWrite, AnAppendThatFailsCutsTheFileBackToItsOldLength) {
  TempDir dir;
  const fs::path file = dir.path() / "stats.csv";
  const fs::path folder = dir.path() / "a folder";
  fs::create_directory(folder);
  WriteFileBytes(file, kOld);
  EXPECT_TRUE(AppendWholeText(file.string(), "a,1\r\n"));
  EXPECT_EQ(ReadFileBytes(file), Bytes("old\r\na,1\r\n"));
  {
    ScopedFullDisk full;
    EXPECT_FALSE(AppendWholeText(file.string(), kLong));
  }
  EXPECT_EQ(ReadFileBytes(file), Bytes("old\r\na,1\r\n"));
  EXPECT_FALSE(AppendWholeText(folder.string(), "a,1\r\n"));
  const fs::path fresh = dir.path() / "new.csv";
  EXPECT_TRUE(AppendWholeText(fresh.string(), "b\r\n"));
  EXPECT_EQ(ReadFileBytes(fresh), Bytes("b\r\n"));
}

}  // namespace
