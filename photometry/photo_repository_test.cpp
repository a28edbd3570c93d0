// The repository's folders and entries on real files in a private data folder.

#include "photometry/photo_repository.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "photometry/pho_file.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ScopedDataDir;

// Returns void because ASSERT_EQ leaves the function with a plain return. A failure ends only this
// helper, and the calling test goes on. The sets are numbered from 1, and the folder is created
// first because the first save finds none.
void SaveEntry(const std::string& folder, std::int32_t ident, const std::string& name, int sets) {
  PhotoSetList list;
  for (int s = 0; s < sets; ++s) list.push_back(std::make_unique<PhotoSet>(s + 1));
  fs::create_directories(folder);
  ASSERT_EQ(SavePhoFile(RepositoryEntryPath(folder, ident), list, PhotoObjectData{}, name),
            std::nullopt);
}

TEST(PhotoRepositoryTest, NumbersFollowTheHighestEntry) {
  // Has to exist before a path is asked for, since the root is then resolved inside this folder.
  ScopedDataDir data;
  const std::string root = RepositoryFolderPath(kRepositoryMainFolder);
  EXPECT_EQ(root, data.str() + "/photometry_repository");
  // The repository folder does not exist yet; the scan gives an empty list and numbering starts at
  // 300.
  EXPECT_EQ(NextRepositoryNumber(root, ScanRepositoryFolder(root)), 300);
  SaveEntry(root, 300, "Eros night 1", 2);
  EXPECT_EQ(NextRepositoryNumber(root, ScanRepositoryFolder(root)), 301);
  SaveEntry(root, 301, "Eros night 2", 1);
  EXPECT_EQ(NextRepositoryNumber(root, ScanRepositoryFolder(root)), 302);
  fs::remove(RepositoryEntryPath(root, 301));
  // The number of a removed last entry is given out again, so a number identifies an entry only
  // while its file exists.
  EXPECT_EQ(NextRepositoryNumber(root, ScanRepositoryFolder(root)), 301);
  const auto entries = ScanRepositoryFolder(root);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "Eros night 1");
  EXPECT_EQ(entries[0].setCount, 2);
  // Comparing addresses shows that the result points into the list and is not a copy.
  EXPECT_EQ(FindRepositoryEntry(entries, "EROS NIGHT 1"), &entries[0]);
  // A mere beginning of a name does not match, because the lengths differ.
  EXPECT_EQ(FindRepositoryEntry(entries, "Eros night"), nullptr);
}

// A file under the next number that is no entry (damaged, a newer version, a folder) is
// never written over.
TEST(PhotoRepositoryTest, TheNextNumberSkipsEveryFileInTheFolder) {
  ScopedDataDir data;
  const std::string root = RepositoryFolderPath(kRepositoryMainFolder);
  SaveEntry(root, 300, "Eros night 1", 1);
  SaveEntry(root, 301, "Eros night 2", 1);
  std::vector<unsigned char> newer = varnu::test::ReadFileBytes(RepositoryEntryPath(root, 300));
  // One above the newest version a scan accepts, so the file is intact but is not an entry.
  varnu::test::Put<std::int32_t>(newer, 0, 0x20003);
  varnu::test::WriteFileBytes(RepositoryEntryPath(root, 302), newer);
  varnu::test::WriteFileBytes(RepositoryEntryPath(root, 303), {1, 2, 3});
  fs::create_directories(RepositoryEntryPath(root, 304));
  // The target does not exist. A check that followed the link would report 305 as free.
  fs::create_symlink(root + "/missing", RepositoryEntryPath(root, 305));
  ASSERT_EQ(ScanRepositoryFolder(root).size(), 2u);
  // Entries end at 301, so the search starts at 302 and passes the newer file, the damaged one,
  // the folder and the link before it stops at 306.
  EXPECT_EQ(NextRepositoryNumber(root, ScanRepositoryFolder(root)), 306);
  fs::remove(RepositoryEntryPath(root, 301));
  // With 300 as the highest entry the search starts at 301, finds it free and stops there, without
  // looking at the occupied numbers above.
  EXPECT_EQ(NextRepositoryNumber(root, ScanRepositoryFolder(root)), 301);
}

// Puts one valid entry among files that each break a different rule, so a rule that stopped
// working would raise the count above 1.
TEST(PhotoRepositoryTest, OnlyNumberedPhotometryFilesAreEntries) {
  ScopedDataDir data;
  const std::string root = RepositoryFolderPath("");
  SaveEntry(root, 300, "kept", 1);
  SaveEntry(root, 12, "too low", 1);
  // These two copies have a valid content, so only their names can keep them out.
  fs::copy_file(RepositoryEntryPath(root, 300), root + "/notes.pho");
  fs::copy_file(RepositoryEntryPath(root, 300), root + "/30x1.pho");
  // The name is valid, but three bytes do not even hold the version.
  varnu::test::WriteFileBytes(root + "/400.pho", {1, 2, 3});
  std::vector<unsigned char> otherVersion =
      varnu::test::ReadFileBytes(RepositoryEntryPath(root, 300));
  varnu::test::Put<std::int32_t>(otherVersion, 0, 0x20003);
  varnu::test::WriteFileBytes(root + "/401.pho", otherVersion);
  std::vector<unsigned char> tooMany = varnu::test::ReadFileBytes(RepositoryEntryPath(root, 300));
  // Offset 4 is the set count, and 1000000 is one more than the limit.
  varnu::test::Put<std::int32_t>(tooMany, 4, 1000000);
  varnu::test::WriteFileBytes(root + "/402.pho", tooMany);
  // A folder with a file's name is no entry, but ListRepositoryFolders reports it, with the
  // extension as part of its name.
  fs::create_directories(root + "/500.pho");
  const auto entries = ScanRepositoryFolder(root);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].ident, 300);
  const auto folders = ListRepositoryFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], "<main>");
  EXPECT_EQ(folders[1], "500.pho");
}

TEST(PhotoRepositoryTest, FolderNames) {
  ScopedDataDir data;
  const std::vector<std::string> folders = {"<main>", "Asteroids"};
  // "asteroids" and "<MAIN>" show that case is ignored. "<MAIN>" also contains invalid characters,
  // so its message proves that the duplicate check comes first.
  const struct {
    const char* name;
    const char* refusal;
  } cases[] = {
      {"", "Please specify a folder name."},
      {"asteroids", "A folder with that name already exists."},
      {"<MAIN>", "A folder with that name already exists."},
      {"a/b",
       "Invalid character in folder name.\r\nValid characters are: space, underscore (_), "
       "dash (-), and alphanumeric characters"},
      {"..",
       "Invalid character in folder name.\r\nValid characters are: space, underscore (_), "
       "dash (-), and alphanumeric characters"},
      {"Comets 2024_a-b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckRepositoryFolderName(c.name, folders), c.refusal);
  // The root does not exist in the fresh data folder, so this call has to create both levels.
  ASSERT_TRUE(CreateRepositoryFolder("Comets 2024_a-b"));
  EXPECT_TRUE(fs::is_directory(data.path() / "photometry_repository" / "Comets 2024_a-b"));
}

// The new name is shorter than the old one, so remains of the old name would show up.
TEST(PhotoRepositoryTest, RenameRewritesOnlyTheName) {
  ScopedDataDir data;
  const std::string root = RepositoryFolderPath("<main>");
  SaveEntry(root, 300, "a rather long first name", 3);
  const std::string path = RepositoryEntryPath(root, 300);
  const auto before = varnu::test::ReadFileBytes(path);
  ASSERT_TRUE(RenameRepositoryEntry(path, "short"));
  auto after = varnu::test::ReadFileBytes(path);
  const auto entries = ScanRepositoryFolder(root);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "short");
  EXPECT_EQ(entries[0].setCount, 3);
  ASSERT_EQ(after.size(), before.size());
  // "short" takes bytes 8 to 12, so the field must be zero from 13 to 263. The old name of 24
  // characters reached up to byte 31.
  for (std::size_t i = 8 + 5; i < 8 + 256; ++i) EXPECT_EQ(after[i], 0) << i;
  // Everything from 264 on, right after the name field, must be unchanged; the set count before it
  // is covered by the scan above.
  EXPECT_TRUE(std::equal(before.begin() + 264, before.end(), after.begin() + 264));
  EXPECT_FALSE(RenameRepositoryEntry(root + "/999.pho", "x"));
  // A failed rename must not leave a new file behind.
  EXPECT_FALSE(fs::exists(root + "/999.pho"));
}

}  // namespace
