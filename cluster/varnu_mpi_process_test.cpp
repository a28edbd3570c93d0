#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cluster/node_process_fixture.h"
#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace fs = std::filesystem;

namespace {

// The track lines of a list, sorted; the heading left out.
std::vector<std::string> TrackLines(const fs::path& path) {
  std::istringstream in(cluster_test::ReadText(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

platform::ProcessResult RunRanks(int ranks, const fs::path& folder, const fs::path& out) {
  platform::ProcessOptions o;
  o.stdoutTarget.kind = platform::OutputKind::kCapture;
  o.stderrTarget.kind = platform::OutputKind::kCapture;
  // Open MPI refuses root without these; the ranks stay on this machine.
  o.extraEnvironment = {"OMPI_ALLOW_RUN_AS_ROOT=1", "OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1",
                        "OMPI_MCA_btl=self,vader,tcp", "OMPI_MCA_btl_tcp_if_include=lo",
                        "OMPI_MCA_oob_tcp_if_include=lo"};
  const std::vector<std::string> args{
      "--oversubscribe",     "-np",
      std::to_string(ranks), varnu::test::BinDir() + "/bin/varnu_mpi",
      folder.string(),       out.string()};
  return platform::RunProcess("/usr/bin/mpirun", args, o, 240000);
}

TEST(VarnuMpi, ThreeRanksWriteTheTrackListOfOneRank) {
  if (!fs::exists(varnu::test::BinDir() + "/bin/varnu_mpi")) GTEST_SKIP() << "built without MPI";
  varnu::test::TempDir night, out;
  SyntheticSetSpec spec;
  spec.sourcePeak = 400.0;
  FitsFramesLayout layout;
  layout.frames = spec.frames;
  layout.size = spec.size;
  layout.interval = spec.interval;
  WriteFitsFrames(night.str(), SyntheticPixels(spec), layout);

  const platform::ProcessResult one = RunRanks(1, night.path(), out.path() / "one.txt");
  ASSERT_EQ(one.exitCode, 0) << one.output << one.errorOutput;
  const platform::ProcessResult three = RunRanks(3, night.path(), out.path() / "three.txt");
  ASSERT_EQ(three.exitCode, 0) << three.output << three.errorOutput;
  EXPECT_NE(three.output.find("3 ranks"), std::string::npos) << three.output;
  const auto alone = TrackLines(out.path() / "one.txt");
  ASSERT_FALSE(alone.empty());
  EXPECT_EQ(TrackLines(out.path() / "three.txt"), alone);
  // The star starts at (40, 64) and moves one pixel a frame.
  EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](const std::string& l) {
    int x = 0, y = 0;
    return std::sscanf(l.c_str(), "%d %d", &x, &y) == 2 && std::abs(x - 40) <= 2 &&
           std::abs(y - 64) <= 2;
  }));
  // A list that cannot be written is a failure with its reason, not a success.
  const platform::ProcessResult lost = RunRanks(1, night.path(), out.path() / "none" / "t.txt");
  EXPECT_EQ(lost.exitCode, 1) << lost.output;
  EXPECT_NE(lost.errorOutput.find("Could not write"), std::string::npos) << lost.errorOutput;
  EXPECT_EQ(lost.output.find("tracks written"), std::string::npos) << lost.output;
}

TEST(VarnuMpi, AFolderWithoutImagesEndsWithTheReason) {
  if (!fs::exists(varnu::test::BinDir() + "/bin/varnu_mpi")) GTEST_SKIP() << "built without MPI";
  varnu::test::TempDir empty;
  const platform::ProcessResult r = RunRanks(2, empty.path(), empty.path() / "out.txt");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.errorOutput.find("At least 3 images are needed"), std::string::npos) << r.errorOutput;
  EXPECT_FALSE(fs::exists(empty.path() / "out.txt"));
}

}  // namespace
