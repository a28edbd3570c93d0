#include "foundation/checked_file_write.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

// The reason is found without making anything: no folder appears and no trial file stays.
TEST(CheckedFileWrite, TheReasonNoFileCanBeMadeIsTheSystems) {
  TempDir dir;
  WriteFileBytes(dir.path() / "a_file", kOld);
  const fs::path locked = dir.path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const struct {
    const char* name;
    fs::path path;
    std::string reason;
  } cases[] = {
      {"below a regular file", dir.path() / "a_file" / "out" / "f.fit", "Not a directory"},
      {"a folder that can be made", dir.path() / "new" / "deeper" / "f.fit", ""},
      {"a folder that exists", dir.path() / "f.fit", ""},
      // The owner of everything writes anyway.
      {"a folder without write permission", locked / "f.fit",
       ::geteuid() == 0 ? "" : "Permission denied"},
  };
  for (const auto& c : cases) EXPECT_EQ(CannotCreateReason(c.path.string()), c.reason) << c.name;
  EXPECT_EQ(ReasonSuffix((dir.path() / "a_file" / "f.fit").string()), ": Not a directory");
  EXPECT_EQ(ReasonSuffix((dir.path() / "f.fit").string()), "");
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(FolderNames(dir.path()).size(), 2u) << "nothing made";
  EXPECT_TRUE(fs::is_empty(locked));
}

// A file that happens to bear the trial's name is neither the reason nor removed.
TEST(CheckedFileWrite, ATrialNameTakenAlreadyIsPassedOver) {
  TempDir dir;
  const fs::path taken = dir.path() / (".write-check-" + std::to_string(::getpid()) + "-0");
  WriteFileBytes(taken, kOld);
  EXPECT_EQ(CannotCreateReason((dir.path() / "f.fit").string()), "");
  EXPECT_EQ(ReadFileBytes(taken), kOld);
  EXPECT_EQ(FolderNames(dir.path()).size(), 1u) << "no trial file stays";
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
