/*
 * Exercises the worker folder functions, and the log that shares the folder, on real temporary
 * directories. The tests plant what must not be touched or matched, such as links leading outside,
 * nested folders and near copies of a dataset, then check both the return value and what is left
 * on disk. Dataset identities are computed with the program's own IdentifyDatasetFile, so lookup
 * results can be compared by content. Each test builds its own root, and none depends on another.
 */
#include "cluster/worker_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cluster/node_log.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace fs = std::filesystem;

namespace {

using varnu::test::TempDir;

// The file and the folders above it.
void WriteFileBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
  fs::create_directories(path.parent_path());
  varnu::test::WriteFileBytes(path, bytes);
}

// Each row is a name, the flag and the expected answer; "\\" in the source is one backslash.
// "ds_1\\a.fits" appears with both flag values because the flag alone changes its result. "\\x"
// and "a\\" fail on an empty part, "c:x" on its colon.
TEST(WorkerFolder, RequestNamesAreOnePlainNameOrOneFolderAndFile) {
  struct Case {
    const char* name;
    bool oneSeparator, safe;
  } cases[] = {
      {"ds_1", false, true},       {"ds_1\\a.fits", true, true},
      {"ds_1/a.fits", true, true}, {"ds_1\\a.fits", false, false},
      {"..", false, false},        {"ds_1\\..", true, false},
      {"..\\x", true, false},      {"a\\b\\c", true, false},
      {"/etc", false, false},      {"\\x", true, false},
      {"c:x", false, false},       {"", false, false},
      {".", false, false},         {"a\\", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSafeRequestName(c.name, c.oneSeparator), c.safe) << c.name;
}

TEST(WorkerFolder, DeletesStayInsideAndKeepFoldersThatHoldFolders) {
  TempDir root, outside;
  WriteFileBytes(outside.path() / "keep.txt", {'k'});
  WriteFileBytes(root.path() / "ds_a" / "f.fits", {'x'});
  WriteFileBytes(root.path() / "ds_b" / "sub" / "g", {'y'});
  // The link sits inside root but leads to outside, so code that followed it would show up as a
  // missing keep.txt.
  fs::create_symlink(outside.path(), root.path() / "ds_link");
  const std::string r = root.str();
  // Here the name is refused as text, whereas "ds_link" below is a valid name and is refused
  // because the entry is a link.
  EXPECT_FALSE(DeleteWorkerEntry(r, {false, "..\\keep.txt"}));
  EXPECT_FALSE(DeleteWorkerEntry(r, {true, "ds_link"}));
  EXPECT_TRUE(fs::exists(outside.path() / "keep.txt"));
  EXPECT_FALSE(DeleteWorkerEntry(r, {true, "ds_b"}));  // holds a folder
  EXPECT_TRUE(fs::exists(root.path() / "ds_b" / "sub" / "g"));
  EXPECT_TRUE(DeleteWorkerEntry(r, {false, "ds_a\\f.fits"}));
  EXPECT_TRUE(DeleteWorkerEntry(r, {true, "ds_a"}));
  EXPECT_FALSE(fs::exists(root.path() / "ds_a"));
  // ds_a is gone by now, so the true comes from ds_b, which is removed with its subfolder although
  // DeleteWorkerEntry had to leave it.
  EXPECT_TRUE(CleanWorkerDatasets(r));
  EXPECT_FALSE(fs::exists(root.path() / "ds_b"));
  EXPECT_TRUE(fs::exists(outside.path() / "keep.txt"));  // the link went, not its target
  // A link is not a real folder and does not count, whatever its name, so there is nothing left to
  // clean.
  EXPECT_FALSE(CleanWorkerDatasets(r));
}

TEST(WorkerFolder, ListingsShowFilesAndFoldersAtTheTopAndOnlyFilesInside) {
  TempDir root;
  WriteFileBytes(root.path() / "ds_a" / "f.fits", std::vector<unsigned char>(3000, 1));
  // Two levels down, so its 50 bytes must not turn up in any size below.
  WriteFileBytes(root.path() / "ds_a" / "sub" / "deep", std::vector<unsigned char>(50, 1));
  WriteFileBytes(root.path() / "top.txt", {'t'});
  const FolderListing top = ListWorkerFolder(root.str(), "");
  EXPECT_TRUE(top.isRoot);
  ASSERT_EQ(top.entries.size(), 2u);
  // ds_a counts 3000 and not 3050; top.txt is the single byte.
  for (const FolderEntry& e : top.entries) EXPECT_EQ(e.size, e.isFolder ? 3000.0 : 1.0) << e.name;
  const FolderListing inside = ListWorkerFolder(root.str(), "ds_a");
  EXPECT_FALSE(inside.isRoot);
  ASSERT_EQ(inside.entries.size(), 1u);
  EXPECT_EQ(inside.entries[0].name, "f.fits");
  EXPECT_TRUE(ListWorkerFolder(root.str(), "..").entries.empty());
  // 3000 in ds_a plus 1 at the top.
  EXPECT_EQ(WorkerFolderSize(root.str()), 3001.0);
  EXPECT_EQ(NodeSizeText(1023), "1023 B");
  // 1536 / 1024 is 1.5. The 1023 above is the last whole size still shown in bytes.
  EXPECT_EQ(NodeSizeText(1536), "1.5 KB");
  EXPECT_EQ(NodeSizeText(3 * 1048576.0), "3.0 MB");
}

std::vector<DatasetFile> Identities(const std::vector<std::string>& paths) {
  std::vector<DatasetFile> files;
  // value() throws for a file that cannot be identified, which fails the test at once. The second
  // argument is the same for all files, so it cannot cause a difference between two identities.
  for (const std::string& p : paths) files.push_back(IdentifyDatasetFile(p, 0.0).value());
  return files;
}

void CopyInto(const std::vector<std::string>& paths, const fs::path& folder) {
  fs::create_directories(folder);
  // File names are kept, so the copies differ from the originals in nothing but their folder until
  // a test changes them.
  for (const std::string& p : paths) fs::copy_file(p, folder / fs::path(p).filename());
}

// Copies of a night that keep its times are other datasets; only the same bytes are the dataset.
TEST(WorkerFolder, ADatasetIsFoundByTheLengthsAndDigestsOfItsFiles) {
  TempDir root, night;
  FitsFramesLayout layout;
  layout.frames = 3;
  layout.size = 16;
  const auto paths =
      WriteFitsFrames(night.str(), std::vector<std::uint16_t>(3 * 16 * 16, 500), layout);
  const std::vector<DatasetFile> all = Identities(paths);
  // Enumeration order is not creation order; every impostor is tried in either place.
  CopyInto(paths, root.path() / "ds_edited");
  auto edited = varnu::test::ReadFileBytes(root.path() / "ds_edited" / "img001.fits");
  // One flipped bit in the last byte keeps the length, so the digest alone can tell this copy from
  // the original.
  edited.back() ^= 1;
  varnu::test::WriteFileBytes(root.path() / "ds_edited" / "img001.fits", edited);
  // The links lead to the right bytes under the right names, yet links are not counted as held
  // files.
  fs::create_directories(root.path() / "ds_links");
  for (const std::string& p : paths)
    fs::create_symlink(p, root.path() / "ds_links" / fs::path(p).filename());
  const fs::path longer = root.path() / "ds_longer" / "img002.fits";
  CopyInto(paths, root.path() / "ds_longer");
  // 2880 bytes is one FITS block. The added length rules this file out before any digest is
  // needed.
  fs::resize_file(longer, fs::file_size(longer) + 2880);
  // Three impostors are present and the real copy is not, so a match here could only be a false
  // one.
  EXPECT_FALSE(FindDatasetFolder(root.str(), all));

  CopyInto(paths, root.path() / "ds_held");
  // A file nobody asked for must not spoil the match.
  WriteFileBytes(root.path() / "ds_held" / "notes.txt", {'n'});
  const struct {
    const char* name;
    std::vector<DatasetFile> asked;
    const char* onlyIn;  // the one folder that holds them, if only one does
  } cases[] = {{"all", all, "ds_held"},
               {"two, last first", {all[2], all[0]}, nullptr},
               {"the edited one", {all[1]}, "ds_held"}};
  for (const auto& c : cases) {
    const auto found = FindDatasetFolder(root.str(), c.asked);
    ASSERT_TRUE(found) << c.name;
    if (c.onlyIn) {
      EXPECT_EQ(found->folder, (root.path() / c.onlyIn).string()) << c.name;
    }
    // Identifies the returned files afresh from disk. Comparing the vectors also checks the order,
    // which matters for the case that asks for the last file first.
    EXPECT_EQ(Identities(found->paths), c.asked) << c.name;
    for (const std::string& p : found->paths) EXPECT_EQ(fs::path(p).parent_path(), found->folder);
  }
  std::vector<DatasetFile> otherDigest = all;
  // The length still fits, so the file is hashed and then refused on one bit of the digest.
  otherDigest[0].digest[0] ^= 0x80;
  EXPECT_FALSE(FindDatasetFolder(root.str(), otherDigest));
  // With nothing to look for, any real folder qualifies.
  EXPECT_TRUE(FindDatasetFolder(root.str(), {}));
}

TEST(WorkerFolder, AReceivedFileIsWholeOrAbsentAndStaysInItsDataset) {
  TempDir root;
  const std::vector<unsigned char> bytes(10000, 7);
  EXPECT_TRUE(WriteWorkerFile(root.str(), "ds_1", "a.fits", bytes));
  EXPECT_EQ(fs::file_size(root.path() / "ds_1" / "a.fits"), 10000u);
  EXPECT_FALSE(WriteWorkerFile(root.str(), "..", "a.fits", bytes));
  // The dataset is valid here, so the refusal has to come from the file name.
  EXPECT_FALSE(WriteWorkerFile(root.str(), "ds_1", "../../b", bytes));
  // One reason each: no prefix, the prefix alone, no prefix again, and a separator. The first has
  // the form of a node's log folder, which an upload must not be able to write into.
  for (const char* folder : {"node_00000", "ds_", "other", "ds_1/x"})
    EXPECT_FALSE(WriteWorkerFile(root.str(), folder, "log.txt", bytes)) << folder;
  std::size_t count = 0;
  // Counts files at any depth, so a leftover temporary file or a file from a refused write would
  // raise the count above one.
  for (const auto& e : fs::recursive_directory_iterator(root.path())) count += e.is_regular_file();
  EXPECT_EQ(count, 1u);
}

TEST(NodeLogFile, ALogAboveTwoMegabytesIsArchivedBeforeTheNextLine) {
  TempDir root;
  NodeLog log(root.str(), 3);
  EXPECT_EQ(log.FolderPath(), root.str() + "/node_00003");
  log.Append("first");
  const fs::path file = log.FilePath();
  // Grows the log to exactly the limit without writing two megabytes of lines.
  fs::resize_file(file, kNodeLogMaxBytes);
  log.Append("second");
  // At exactly the limit "second" is still appended, which takes the file over it; the archive
  // step then comes with "third".
  EXPECT_GT(fs::file_size(file), kNodeLogMaxBytes);
  EXPECT_FALSE(fs::exists(root.path() / "node_00003" / "log_archived.txt"));
  log.Append("third");
  EXPECT_TRUE(fs::exists(root.path() / "node_00003" / "log_archived.txt"));
  const auto text = varnu::test::ReadFileBytes(file);
  const std::string s(text.begin(), text.end());
  EXPECT_NE(s.find("]: third\r\n"), std::string::npos);
  // The new log begins with a line's own bracket, so nothing of the archived content was carried
  // over.
  EXPECT_EQ(s.rfind("[", 0), 0u);
  // A negative index means no node folder: the log lies directly in the root.
  EXPECT_EQ(NodeLog(root.str(), -1).FilePath(), root.str() + "/log.txt");
}

}  // namespace
