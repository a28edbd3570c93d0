// The automatic run's input rules: the command-line folder, the outputs of earlier runs beside
// it, the image files it queues and the thinning of the set.

#include "review/auto_run_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "imagemodel/image_manager_selection.h"
#include "tests/scoped_fifo.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::TempDir;

void Touch(const fs::path& path) {
  std::ofstream(path) << "x";
}

TEST(AutoRunInput, FilteredPathLosesQuotesAndTrailingSeparators) {
  const struct {
    const char* given;
    const char* filtered;
  } cases[] = {
      {"\"/data/night/obs//\"", "/data/night/obs"},
      {"/data/night/obs\\/\\", "/data/night/obs"},
      {"/data/\"night\"/obs", "/data/night/obs"},
      {"obs", "obs"},
      {"\"/\"", ""},
      {"/data/obs_o/x", "/data/obs_o/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(FilterInputPath(c.given), c.filtered) << c.given;
}

TEST(AutoRunInput, OnlyUnderscoreLetterRunsAfterTheNameAreOutputs) {
  const struct {
    const char* input;
    const char* entry;
    bool output;
  } cases[] = {
      {"obs", "obs_o", true},   {"obs", "obs_c_d", true}, {"obs", "obs_c_d_a", true},
      {"obs", "obs__o", true},  {"obs", "obs_", true},    {"obs", "obs_old", false},
      {"obs", "obs_o1", false}, {"obs", "obs2", false},   {"obs", "obs", false},
      {"obs", "Obs_o", false},  {"obs", "obsx_o", false}, {"obs", "xobs_o", false},
      {"a", "a_o", true},       {"a", "a_", false},  // shorter than three characters
      {"", "_o", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsRunOutputName(c.input, c.entry), c.output) << c.input << " / " << c.entry;
}

TEST(AutoRunInput, EarlierOutputsBesideTheFolderGoAndNothingElse) {
  TempDir dir;
  const fs::path root = dir.path();
  fs::create_directories(root / "obs");
  Touch(root / "obs" / "a.fits");
  fs::create_directories(root / "obs_c_d" / "tracks" / "00001");
  Touch(root / "obs_c_d" / "done.txt");
  Touch(root / "obs_c_d" / "tracks" / "00001" / "observations.obs");
  Touch(root / "obs_c_d_a");  // a file of that name goes too
  fs::create_directories(root / "obs_old");
  Touch(root / "obs_old" / "keep.txt");
  fs::create_directories(root / "obs2");
  // A link of an output's name goes as a link; what it names stays.
  fs::create_directories(root / "elsewhere");
  Touch(root / "elsewhere" / "precious.fits");
  fs::create_directory_symlink(root / "elsewhere", root / "obs_o");
  // A protected folder of an output's name is refused.
  fs::create_directories(root / "obs_p");
  Touch(root / "obs_p" / "image.fits");

  const std::string guarded[] = {(root / "obs_p").string()};
  const RunOutputRemoval r = RemoveRunOutputs((root / "obs").string(), guarded);

  for (const char* gone : {"obs_o", "obs_c_d", "obs_c_d_a"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / gone))) << gone;
  for (const char* kept :
       {"obs/a.fits", "obs_old/keep.txt", "obs2", "elsewhere/precious.fits", "obs_p/image.fits"})
    EXPECT_TRUE(fs::exists(root / kept)) << kept;
  EXPECT_EQ(r.refused, std::vector<std::string>{(root / "obs_p").string()});
  EXPECT_EQ(r.removed.size(), 3u);
  std::vector<std::string> candidates = r.candidates;
  std::sort(candidates.begin(), candidates.end());
  EXPECT_EQ(candidates,
            (std::vector<std::string>{"obs_c_d", "obs_c_d_a", "obs_o", "obs_old", "obs_p"}));
}

TEST(AutoRunInput, NothingBesideTheFolderGivesNoCandidates) {
  TempDir dir;
  fs::create_directories(dir.path() / "obs");
  fs::create_directories(dir.path() / "obs2");
  const RunOutputRemoval r = RemoveRunOutputs((dir.path() / "obs").string(), {});
  EXPECT_TRUE(r.candidates.empty());
  EXPECT_TRUE(fs::exists(dir.path() / "obs2"));
}

TEST(AutoRunInput, ImageFilesAreTheFolderRegularImageFilesByName) {
  TempDir dir;
  const fs::path root = dir.path();
  for (const char* name : {"c.fits", "a.FIT", "b.fz", "notes.txt", "d.fts"}) Touch(root / name);
  fs::create_directories(root / "sub.fits");  // a folder is no image
  Touch(root / "sub.fits" / "inner.fits");
  fs::create_symlink(root / "c.fits", root / "e.fits");  // a link to an image counts
  varnu::test::ScopedFifo fifo(root / "f.fits");         // a pipe does not
  ASSERT_TRUE(fifo.made());

  const auto files = ListFolderImages(root.string());
  ASSERT_TRUE(files.has_value());
  std::vector<std::string> expected;
  for (const char* name : {"a.FIT", "b.fz", "c.fits", "d.fts", "e.fits"})
    expected.push_back(root.string() + "/" + name);
  EXPECT_EQ(*files, expected);
  EXPECT_FALSE(ListFolderImages((root / "missing").string()).has_value());
}

// The rows a selection keeps out of rowCount.
std::vector<int> Kept(int selection, int rowCount) {
  const ImageSelection s = ImageSelectionOf(selection);
  std::vector<int> removed;
  if (s.kind == ImageSelection::Kind::kFirst) removed = RowsBeyondFirst(rowCount, s.n);
  // The image manager's own stride rule, as KeepEveryNth applies it.
  if (s.kind == ImageSelection::Kind::kEveryNth) removed = RowsOutsideStride(rowCount, s.n);
  std::vector<int> kept;
  for (int row = 0; row < rowCount; ++row)
    if (std::find(removed.begin(), removed.end(), row) == removed.end()) kept.push_back(row);
  return kept;
}

std::vector<int> Rows(int count) {
  std::vector<int> rows(static_cast<std::size_t>(count));
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

TEST(AutoRunInput, SelectionTable) {
  const struct {
    int selection;
    ImageSelection::Kind kind;
    int n;
  } kinds[] = {
      {0, ImageSelection::Kind::kAll, 0},      {1, ImageSelection::Kind::kEveryNth, 2},
      {2, ImageSelection::Kind::kEveryNth, 3}, {9, ImageSelection::Kind::kEveryNth, 10},
      {10, ImageSelection::Kind::kFirst, 11},  {11, ImageSelection::Kind::kFirst, 15},
      {12, ImageSelection::Kind::kFirst, 20},  {13, ImageSelection::Kind::kFirst, 25},
      {14, ImageSelection::Kind::kFirst, 30},  {15, ImageSelection::Kind::kInvalid, 0},
      {-1, ImageSelection::Kind::kInvalid, 0},
  };
  for (const auto& c : kinds) {
    const ImageSelection s = ImageSelectionOf(c.selection);
    EXPECT_EQ(s.kind, c.kind) << c.selection;
    EXPECT_EQ(s.n, c.n) << c.selection;
  }
  const struct {
    int selection, rows;
    std::vector<int> kept;
  } cases[] = {
      {10, 8, Rows(8)},  // "First 11" with 8 images keeps them all
      {10, 20, Rows(11)}, {14, 1, {0}},    {2, 10, {0, 3, 6, 9}},  // "Every 3rd"
      {1, 5, {0, 2, 4}},  {0, 6, Rows(6)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Kept(c.selection, c.rows), c.kept) << c.selection << " of " << c.rows;
  EXPECT_TRUE(RowsBeyondFirst(1, 0).empty());
  EXPECT_EQ(RowsBeyondFirst(3, 0), (std::vector<int>{1, 2}));  // the first row always stays
}

TEST(AutoRunInput, ImageCountLines) {
  const struct {
    int count;
    bool runTracker, requireMinimum, proceed;
    const char* line;
  } cases[] = {
      {0, true, true, false, "CheckFileCount: 0 images identified; cannot proceed."},
      {0, false, false, false, "CheckFileCount: 0 images identified; cannot proceed."},
      {10, true, true, false,
       "CheckFileCount: 10 image(s) identified; a minimum of 11 are needed to run the tracker"},
      {10, true, false, true,
       "CheckFileCount: 10 image(s) identified; a minimum of 11 are desired [warning]"},
      {1, false, true, true,
       "CheckFileCount: 1 image(s) identified; a minimum of 11 are desired [warning]"},
      {11, true, true, true, "CheckFileCount: 11 image(s) identified [OK]"},
  };
  for (const auto& c : cases) {
    const ImageCountCheck check = CheckImageCount(c.count, c.runTracker, c.requireMinimum);
    EXPECT_EQ(check.proceed, c.proceed) << c.line;
    EXPECT_EQ(check.logLine, c.line);
  }
}

}  // namespace
