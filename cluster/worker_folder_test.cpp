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
  fs::create_symlink(outside.path(), root.path() / "ds_link");
  const std::string r = root.str();
  EXPECT_FALSE(DeleteWorkerEntry(r, {false, "..\\keep.txt"}));
  EXPECT_FALSE(DeleteWorkerEntry(r, {true, "ds_link"}));
  EXPECT_TRUE(fs::exists(outside.path() / "keep.txt"));
  EXPECT_FALSE(DeleteWorkerEntry(r, {true, "ds_b"}));  // holds a folder
  EXPECT_TRUE(fs::exists(root.path() / "ds_b" / "sub" / "g"));
  EXPECT_TRUE(DeleteWorkerEntry(r, {false, "ds_a\\f.fits"}));
  EXPECT_TRUE(DeleteWorkerEntry(r, {true, "ds_a"}));
  EXPECT_FALSE(fs::exists(root.path() / "ds_a"));
  EXPECT_TRUE(CleanWorkerDatasets(r));
  EXPECT_FALSE(fs::exists(root.path() / "ds_b"));
  EXPECT_TRUE(fs::exists(outside.path() / "keep.txt"));  // the link went, not its target
  EXPECT_FALSE(CleanWorkerDatasets(r));
}

TEST(WorkerFolder, ListingsShowFilesAndFoldersAtTheTopAndOnlyFilesInside) {
  TempDir root;
  WriteFileBytes(root.path() / "ds_a" / "f.fits", std::vector<unsigned char>(3000, 1));
  WriteFileBytes(root.path() / "ds_a" / "sub" / "deep", std::vector<unsigned char>(50, 1));
  WriteFileBytes(root.path() / "top.txt", {'t'});
  const FolderListing top = ListWorkerFolder(root.str(), "");
  EXPECT_TRUE(top.isRoot);
  ASSERT_EQ(top.entries.size(), 2u);
  for (const FolderEntry& e : top.entries) EXPECT_EQ(e.size, e.isFolder ? 3000.0 : 1.0) << e.name;
  const FolderListing inside = ListWorkerFolder(root.str(), "ds_a");
  EXPECT_FALSE(inside.isRoot);
  ASSERT_EQ(inside.entries.size(), 1u);
  EXPECT_EQ(inside.entries[0].name, "f.fits");
  EXPECT_TRUE(ListWorkerFolder(root.str(), "..").entries.empty());
  EXPECT_EQ(WorkerFolderSize(root.str()), 3001.0);
  EXPECT_EQ(NodeSizeText(1023), "1023 B");
  EXPECT_EQ(NodeSizeText(1536), "1.5 KB");
  EXPECT_EQ(NodeSizeText(3 * 1048576.0), "3.0 MB");
}

TEST(WorkerFolder, ADatasetIsFoundByTheExactTimesOfItsImages) {
  TempDir root;
  FitsFramesLayout layout;
  layout.frames = 3;
  layout.size = 16;
  const std::vector<std::uint16_t> pixels(3 * 16 * 16, 500);
  fs::create_directories(root.path() / "ds_x");
  const auto paths = WriteFitsFrames((root.path() / "ds_x").string(), pixels, layout);
  WriteFileBytes(root.path() / "ds_x" / "notes.txt", {'n'});
  const auto times = DatasetFileTimes((root.path() / "ds_x").string());
  ASSERT_EQ(times.size(), 3u);
  std::vector<double> asked{times[0].time, times[2].time};
  const auto found = FindDatasetFolder(root.str(), asked);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->paths.size(), 2u);
  asked.push_back(times[1].time + 1e-6);
  EXPECT_FALSE(FindDatasetFolder(root.str(), asked));
  EXPECT_TRUE(FindDatasetFolder(root.str(), {}));
}

TEST(WorkerFolder, AReceivedFileIsWholeOrAbsentAndStaysInItsDataset) {
  TempDir root;
  const std::vector<unsigned char> bytes(10000, 7);
  EXPECT_TRUE(WriteWorkerFile(root.str(), "ds_1", "a.fits", bytes));
  EXPECT_EQ(fs::file_size(root.path() / "ds_1" / "a.fits"), 10000u);
  EXPECT_FALSE(WriteWorkerFile(root.str(), "..", "a.fits", bytes));
  EXPECT_FALSE(WriteWorkerFile(root.str(), "ds_1", "../../b", bytes));
  for (const char* folder : {"node_00000", "ds_", "other", "ds_1/x"})
    EXPECT_FALSE(WriteWorkerFile(root.str(), folder, "log.txt", bytes)) << folder;
  std::size_t count = 0;
  for (const auto& e : fs::recursive_directory_iterator(root.path())) count += e.is_regular_file();
  EXPECT_EQ(count, 1u);
}

TEST(NodeLogFile, ALogAboveTwoMegabytesIsArchivedBeforeTheNextLine) {
  TempDir root;
  NodeLog log(root.str(), 3);
  EXPECT_EQ(log.FolderPath(), root.str() + "/node_00003");
  log.Append("first");
  const fs::path file = log.FilePath();
  fs::resize_file(file, kNodeLogMaxBytes);
  log.Append("second");
  EXPECT_GT(fs::file_size(file), kNodeLogMaxBytes);
  EXPECT_FALSE(fs::exists(root.path() / "node_00003" / "log_archived.txt"));
  log.Append("third");
  EXPECT_TRUE(fs::exists(root.path() / "node_00003" / "log_archived.txt"));
  const auto text = varnu::test::ReadFileBytes(file);
  const std::string s(text.begin(), text.end());
  EXPECT_NE(s.find("]: third\r\n"), std::string::npos);
  EXPECT_EQ(s.rfind("[", 0), 0u);
  EXPECT_EQ(NodeLog(root.str(), -1).FilePath(), root.str() + "/log.txt");
}

}  // namespace
