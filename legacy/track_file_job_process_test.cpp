// Track-file jobs as the statistics start them: this program in mode 4, a process of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "legacy/track_file_job.h"
#include "legacy/track_statistics.h"
#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/track_file.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TrackFileJobProcessTest, ModeFourCountsTheListOfEachChild) {
  varnu::test::TempDir dir;
  SampleNightOptions options;
  options.withSolution = true;
  std::string error;
  const auto night = WriteSampleNight(dir.path() / "night", options, error);
  ASSERT_TRUE(night) << error;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  varnu::test::WriteUnreachableServiceHosts(data);

  const auto writeList = [&](const fs::path& folder, std::vector<TrackRecord> tracks) {
    fs::create_directories(folder);
    for (const std::string& frame : night->frames)
      fs::copy_file(night->obsFolder / fs::path(frame).filename(),
                    folder / fs::path(frame).filename());
    TrackFile file;
    for (const std::string& frame : night->frames)
      file.imageNames.push_back(fs::path(frame).filename().string());
    file.imageCount = static_cast<std::int32_t>(file.imageNames.size());
    file.firstFrameWidth = file.firstFrameHeight = 1024;
    std::string saveError;
    ASSERT_TRUE(file.Save((folder / "track_list_all.trk").string(), saveError, tracks))
        << saveError;
  };
  std::vector<TrackRecord> tracks(3);
  tracks[0].confidenceClass = 3;
  tracks[1].confidenceClass = 4;
  tracks[1].knownObjectDistance = 1e9;
  tracks[2].confidenceClass = 2;
  tracks[2].knownObjectDistance = 1e9;
  writeList(dir.path() / "runs/a", tracks);
  writeList(dir.path() / "runs/b", {});

  varnu::test::ScopedEnv dataDir("VARNU_DATA_DIR", data.c_str());
  varnu::test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  const TrackChildRun run{fs::path(varnu::test::BinDir()) / "bin" / "varnu", data.string(), 120000};
  std::vector<std::string> errors;
  GenerateTrackStatistics(run, (dir.path() / "runs").string(),
                          [&](const std::string& e) { errors.push_back(e); });
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ReadText(data / "track-results.txt"),
            std::string(kTrackResultsHeader) + (dir.path() / "runs/a").string() +
                "/track_list_all.trk,0,0,0,0,1,1,1,0\r\n" + (dir.path() / "runs/b").string() +
                "/track_list_all.trk,0,0,0,0,0,0,0,0\r\n");

  // A list whose images are gone: the child fails, the parent closes the line.
  fs::remove(dir.path() / "runs/b" / fs::path(night->frames[0]).filename());
  EXPECT_EQ(RunTrackFileChild(run, (dir.path() / "runs/b/track_list_all.trk").string()),
            TrackChildOutcome::kFailed);
  EXPECT_TRUE(
      ReadText(data / "track-results.txt").ends_with("/runs/b/track_list_all.trk,failed\r\n"));
}

}  // namespace
