// Command-line mode 11 run as a user would: the program itself over two folder trees.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/ui/program_process.h"
#include "tests/simple_plate.h"
#include "tests/test_support.h"
#include "tracker/track_file.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// A finished run with one track below folder.
void AddFinishedRun(const fs::path& folder) {
  fs::create_directories(folder);
  TrackFile f;
  f.firstFrameWidth = f.firstFrameHeight = 200;
  f.firstFrameTime = 1.7e9;
  f.firstFrameExposure = 30.0;
  f.plateSolution = varnu::test::SimplePlate(100, 100, 10.0, 5.0);
  f.imageCount = 1;
  f.imageNames = {"a.fits"};
  TrackRecord t;
  t.X = 50;
  t.Y = 60;
  t.RateX = 10.0;
  t.RateY = 1e9;
  f.tracks = {t};
  std::string error;
  ASSERT_TRUE(f.Save((folder / "track_list_all.trk").string(), error, f.tracks)) << error;
  std::ofstream(folder / "done.txt") << "done\n";
}

std::size_t EntriesBelow(const fs::path& root) {
  return std::distance(fs::recursive_directory_iterator(root), fs::recursive_directory_iterator{});
}

TEST(CrossMatchModeUiTest, MatchesARootWithItself) {
  ScopedDataDir data;
  TempDir dir;
  AddFinishedRun(dir.path() / "night" / "run");
  const auto r = RunVarnu({"11", "0", "\"" + dir.str() + "\"", dir.str()});
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  TrackFile out;
  std::string error;
  ASSERT_TRUE(
      out.Load((dir.path() / "night" / "run" / "track_list_all-cm.trk").string(), error, -1))
      << error;
  EXPECT_EQ(out.tracks.size(), 1u);
}

TEST(CrossMatchModeUiTest, BadInputRunsNothing) {
  ScopedDataDir data;
  TempDir dir;
  const fs::path second = dir.path() / "second";
  AddFinishedRun(second / "run");
  const std::size_t before = EntriesBelow(dir.path());

  auto r = RunVarnu({"11", "0", second.string()});
  ExpectFailureTold(r, data.path(),
                    "HandleCmdLine_Crossmatch: Error: Expected [5] arguments; [4] were supplied.");

  const fs::path missing = dir.path() / "missing";
  r = RunVarnu({"11", "0", missing.string(), second.string()});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.errorOutput.find("(1) Invalid search path:\r\n[" + missing.string()),
            std::string::npos)
      << r.errorOutput;
  EXPECT_EQ(EntriesBelow(dir.path()), before);  // the second tree as it was
}

}  // namespace
