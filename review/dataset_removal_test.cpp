#include "review/dataset_removal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "review/dataset_test_folders.h"
#include "tests/test_support.h"

namespace {

using dataset_test::MakeFolder;
using dataset_test::ReadText;
using dataset_test::WriteText;
using varnu::test::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// obs/ with orion_o (the dataset), the image folder orion, its copies orion_d and orion_d_o,
// and the unrelated orion2 and orion_old; each holds one file naming it.
struct ObsFolder {
  TempDir dir;
  fs::path obs = dir.path() / "obs";
  ObsFolder() {
    for (const char* name : {"orion", "orion_d", "orion_d_o", "orion_o", "orion2", "orion_old"})
      WriteText(obs / name / "frame.fits", name);
    WriteText(obs / "orion_o" / "tracks" / "t00000" / "z02_s00.png", "stamp");
  }
  std::string Dataset() const { return (obs / "orion_o").string(); }
};

TEST(DatasetRemovalTest, BaseNameDropsOneLetterSuffixes) {
  const std::pair<const char*, const char*> cases[] = {
      {"orion_o", "orion"},
      {"orion_d_a_o", "orion"},
      {"2024_01_15_o", "2024_01_15"},
      {"orion_old", "orion_old"},
      {"orion", "orion"},
      {"orion2", "orion2"},
      {"orion_d", "orion"},
      {"_o", ""},
      {"a_", "a_"},
  };
  for (auto [name, base] : cases) EXPECT_EQ(review::DatasetBaseName(name), base) << name;
}

TEST(DatasetRemovalTest, DeleteTakesTheImageFolderAndItsCopiesOnly) {
  ObsFolder f;
  TempDir outside;
  WriteText(outside.path() / "keep.txt", "not ours");
  fs::create_directory_symlink(outside.path(), f.obs / "orion_l");
  review::DatasetRemovalRequest request;
  request.datasetFolder = f.Dataset();
  std::vector<std::string> logged;
  request.log = [&](std::string_view path) { logged.emplace_back(path); };
  const review::DatasetRemoval r = review::RemoveDatasetFolders(request);
  EXPECT_EQ(Names(f.obs), (std::vector<std::string>{"orion2", "orion_l", "orion_old"}));
  EXPECT_EQ(ReadText(outside.path() / "keep.txt"), "not ours");
  EXPECT_EQ(r.removed.size(), 4u);
  EXPECT_EQ(logged, r.removed);
  EXPECT_TRUE(r.kept.empty());
}

TEST(DatasetRemovalTest, AFolderOfTheCurrentImagesIsNotDeleted) {
  ObsFolder f;
  const std::vector<std::string> current = {(f.obs / "orion").string()};
  review::DatasetRemovalRequest request;
  request.datasetFolder = f.Dataset();
  request.protectedFolders = current;
  const review::DatasetRemoval r = review::RemoveDatasetFolders(request);
  EXPECT_EQ(Names(f.obs), (std::vector<std::string>{"orion", "orion2", "orion_old"}));
  EXPECT_EQ(r.kept, current);
}

TEST(DatasetRemovalTest, ArchiveCopiesEveryFolderWholeBeforeDeleting) {
  ObsFolder f;
  TempDir archive;
  review::DatasetRemovalRequest request;
  request.datasetFolder = f.Dataset();
  request.archiveFolder = archive.str();
  const review::DatasetRemoval r = review::RemoveDatasetFolders(request);
  EXPECT_FALSE(r.copyFailed);
  EXPECT_EQ(Names(archive.path()),
            (std::vector<std::string>{"orion", "orion_d", "orion_d_o", "orion_o"}));
  for (const char* name : {"orion", "orion_d", "orion_d_o", "orion_o"})
    EXPECT_EQ(ReadText(archive.path() / name / "frame.fits"), name);
  EXPECT_EQ(ReadText(archive.path() / "orion_o" / "tracks" / "t00000" / "z02_s00.png"), "stamp");
  EXPECT_EQ(Names(f.obs), (std::vector<std::string>{"orion2", "orion_old"}));
}

TEST(DatasetRemovalTest, ArchiveWithParentCopiesTheParentFolder) {
  ObsFolder f;
  TempDir archive;
  review::DatasetRemovalRequest request;
  request.datasetFolder = f.Dataset();
  request.archiveFolder = archive.str();
  request.includeParent = true;
  review::RemoveDatasetFolders(request);
  EXPECT_FALSE(fs::exists(f.obs));
  EXPECT_EQ(Names(archive.path() / "obs"),
            (std::vector<std::string>{"orion", "orion2", "orion_d", "orion_d_o", "orion_o",
                                      "orion_old"}));
  EXPECT_EQ(ReadText(archive.path() / "obs" / "orion_old" / "frame.fits"), "orion_old");
}

TEST(DatasetRemovalTest, AFailedCopyDeletesNothing) {
  ObsFolder f;
  TempDir archive;
  WriteText(archive.path() / "orion_d", "a file where a folder must go");
  const std::string inside = (f.obs / "orion_o" / "archive").string();
  MakeFolder(inside);
  for (const std::string& target : {archive.str(), inside, f.obs.string()}) {
    SCOPED_TRACE(target);
    review::DatasetRemovalRequest request;
    request.datasetFolder = f.Dataset();
    request.archiveFolder = target;
    const review::DatasetRemoval r = review::RemoveDatasetFolders(request);
    EXPECT_TRUE(r.copyFailed);
    EXPECT_TRUE(r.removed.empty());
    EXPECT_EQ(r.kept.size(), 4u);
    EXPECT_EQ(Names(f.obs), (std::vector<std::string>{"orion", "orion2", "orion_d", "orion_d_o",
                                                      "orion_o", "orion_old"}));
    EXPECT_EQ(ReadText(f.obs / "orion_d" / "frame.fits"), "orion_d");
  }
}

TEST(DatasetRemovalTest, ACopiedTreeKeepsLinksAsLinks) {
  TempDir source, target, outside;
  WriteText(outside.path() / "big.fits", "outside");
  WriteText(source.path() / "a" / "b.txt", "b");
  fs::create_symlink(outside.path() / "big.fits", source.path() / "a" / "link.fits");
  const fs::path to = target.path() / "copy";
  ASSERT_TRUE(review::CopyFolderTree(to.string(), source.str()));
  EXPECT_EQ(ReadText(to / "a" / "b.txt"), "b");
  EXPECT_TRUE(fs::is_symlink(to / "a" / "link.fits"));
  EXPECT_FALSE(review::CopyFolderTree(source.str(), source.str()));
}

}  // namespace
