// Track-file jobs as their callers start them: this program in modes 4, 5 and 6, a process of
// its own, on the track list an automatic run of the sample night left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "legacy/track_file_job.h"
#include "legacy/track_statistics.h"
#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/fast_track_record.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path Program() {
  return fs::path(varnu::test::BinDir()) / "bin" / "varnu";
}

// The program with data as its data folder, its output in dir's stdout.txt and stderr.txt.
platform::Process StartProgram(const fs::path& data, const fs::path& dir,
                               std::vector<std::string> args) {
  varnu::test::ScopedEnv dataDir("VARNU_DATA_DIR", data.c_str());
  varnu::test::ScopedEnv qt("QT_QPA_PLATFORM", "offscreen");
  platform::ProcessOptions options;
  options.stdoutTarget = {platform::OutputKind::kFile, dir / "stdout.txt"};
  options.stderrTarget = {platform::OutputKind::kFile, dir / "stderr.txt"};
  return platform::Process::Start(Program(), args, options);
}

// One automatic run of the solved sample night for the whole suite: its track list, with the
// confidence the run gave each track, is the input of the jobs.
class TrackFileJobProcessTest : public ::testing::Test {
 protected:
  struct Night {
    varnu::test::TempDir dir;
    fs::path data = dir.path() / "data";
    std::optional<SampleNight> night;
    TrackFile list;      // the run's track_list_all.trk
    std::string report;  // its generated_obs_all.txt
    std::string error;
  };
  static inline Night* shared_ = nullptr;

  static void SetUpTestSuite() {
    if (!fs::exists(Program()) || !fs::exists(kTycho2IndexFile)) return;
    shared_ = new Night;
    Night& n = *shared_;
    SampleNightOptions options;
    options.withSolution = true;
    options.express = false;
    n.night = WriteSampleNight(n.dir.path() / "night", options, n.error);
    if (!n.night) return;
    fs::create_directories(n.data);
    {
      varnu::test::ScopedEnv env("VARNU_DATA_DIR", n.data.c_str());
      if (!WriteSampleDataFolder(*n.night, options, n.error)) return;
    }
    platform::Process run = StartProgram(n.data, n.dir.path(), {"1", n.night->obsFolder.string()});
    if (!run.Wait(15 * 60 * 1000) || run.exitCode() != 0) {
      n.error = "the automatic run failed: " + ReadText(n.dir.path() / "stderr.txt");
      return;
    }
    const fs::path out = n.night->obsFolder.string() + "_o";
    n.report = ReadText(out / "generated_obs_all.txt");
    std::string loadError;
    if (!n.list.Load((out / "track_list_all.trk").string(), loadError, options.frames))
      n.error = "no track list: " + loadError;
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    if (!fs::exists(Program())) GTEST_SKIP() << "needs the varnu program built";
    if (!fs::exists(kTycho2IndexFile))
      GTEST_SKIP() << "needs the Tycho-2 index files (astrometry-data-tycho2-10-19-littleendian)";
    ASSERT_TRUE(shared_ && shared_->error.empty()) << (shared_ ? shared_->error : "");
    ASSERT_EQ(shared_->list.tracks.size(), 2u);
  }

  static const SampleNight& SampleNightOf() { return *shared_->night; }
  static const fs::path& Data() { return shared_->data; }

  // The night's frames and a track list of the run's file with these tracks in folder.
  static fs::path WriteList(const fs::path& folder, std::vector<TrackRecord> tracks) {
    fs::create_directories(folder);
    TrackFile file = shared_->list;
    file.imageNames.clear();
    for (const std::string& frame : SampleNightOf().frames) {
      const fs::path name = fs::path(frame).filename();
      fs::copy_file(SampleNightOf().obsFolder / name, folder / name);
      file.imageNames.push_back(name.string());
    }
    const fs::path path = folder / "track_list_all.trk";
    std::string error;
    EXPECT_TRUE(file.Save(path.string(), error, tracks)) << error;
    return path;
  }

  // The run's track drawn from the known asteroid.
  static bool IsKnownMover(const TrackRecord& track) {
    for (const FieldPixel& p : SampleNightOf().known.pixels)
      if (std::hypot(p.x - track.X, p.y - track.Y) < 4.0) return true;
    return false;
  }
};

TEST_F(TrackFileJobProcessTest, ModeFourRatesAndMatchesTheTracksOfEachChild) {
  // Each stored class is one the run did not give, and a loaded list names no known object:
  // only rating and matching the tracks again gives the run's columns.
  std::vector<TrackRecord> rated = shared_->list.tracks, stored = rated;
  for (TrackRecord& t : stored) t.confidenceClass = t.confidenceClass == 4 ? 2 : 4;
  ASSERT_EQ(std::count_if(rated.begin(), rated.end(), IsKnownMover), 1);
  TrackResultCounts expected{};
  for (const TrackRecord& t : rated) {
    const int column = t.confidenceClass >= 2 && t.confidenceClass <= 4 ? 4 - t.confidenceClass : 3;
    ++expected[std::size_t((IsKnownMover(t) ? 0 : 4) + column)];
  }

  varnu::test::TempDir dir;
  const fs::path data = Data();
  fs::remove(data / "track-results.txt");
  WriteList(dir.path() / "runs/a", stored);
  WriteList(dir.path() / "runs/b", {});
  const TrackChildRun run{Program(), data.string(), 120000};
  std::vector<std::string> errors;
  {
    varnu::test::ScopedEnv dataDir("VARNU_DATA_DIR", data.c_str());
    varnu::test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    GenerateTrackStatistics(run, (dir.path() / "runs").string(),
                            [&](const std::string& e) { errors.push_back(e); });
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ReadText(data / "track-results.txt"),
            std::string(kTrackResultsHeader) + (dir.path() / "runs/a").string() +
                "/track_list_all.trk" + TrackResultsLine(expected) +
                (dir.path() / "runs/b").string() + "/track_list_all.trk,0,0,0,0,0,0,0,0\r\n");

  // A list whose images are gone: the child fails, the parent closes the line.
  fs::remove(dir.path() / "runs/b" / fs::path(SampleNightOf().frames[0]).filename());
  {
    varnu::test::ScopedEnv dataDir("VARNU_DATA_DIR", data.c_str());
    varnu::test::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(RunTrackFileChild(run, (dir.path() / "runs/b/track_list_all.trk").string()),
              TrackChildOutcome::kFailed);
  }
  EXPECT_TRUE(
      ReadText(data / "track-results.txt").ends_with("/runs/b/track_list_all.trk,failed\r\n"));
}

// The 80-column observation lines of an MPC report.
std::vector<std::string> ObservationLines(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() == 80) lines.push_back(line);
  }
  return lines;
}

// The image files under folder, recursively.
int CountImages(const fs::path& folder) {
  int count = 0;
  if (!fs::exists(folder)) return 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".png" || ext == ".gif" || ext == ".jpg")) ++count;
  }
  return count;
}

TEST_F(TrackFileJobProcessTest, ModesFiveAndSixMakeTheObservationsUnderTheCrossMatchNames) {
  struct Case {
    const char* mode;
    bool snapshots;
  };
  for (const Case c : {Case{"5", false}, Case{"6", true}}) {
    SCOPED_TRACE(c.mode);
    varnu::test::TempDir dir;
    const fs::path folder = dir.path() / "run1";
    const fs::path list = WriteList(folder, shared_->list.tracks);
    const std::string given = ReadText(list);
    // Quoted, with trailing separators: the job takes the file all the same.
    platform::Process job =
        StartProgram(Data(), dir.path(), {c.mode, "\"" + list.string() + "\"//"});
    ASSERT_TRUE(job.started()) << job.error();
    ASSERT_TRUE(job.Wait(10 * 60 * 1000));
    ASSERT_EQ(job.exitCode(), 0) << ReadText(dir.path() / "stderr.txt");

    EXPECT_TRUE(fs::exists(folder / "done-cm.txt"));
    TrackFile saved;
    std::string error;
    EXPECT_TRUE(saved.Load((folder / "track_list_all-cm.trk").string(), error, 12)) << error;
    EXPECT_EQ(saved.tracks.size(), 2u);
    EXPECT_TRUE(fs::exists(folder / "tracks_ascii_all-cm.csv"));
    EXPECT_FALSE(fs::exists(folder / "tracks"));
    EXPECT_EQ(ReadText(list), given);
    // The tracks measured as the automatic run measured them.
    const std::string report = ReadText(folder / "generated_obs_all-cm.txt");
    EXPECT_EQ(ObservationLines(report), ObservationLines(shared_->report)) << report;
    EXPECT_EQ(ObservationLines(report).size(), 6u) << report;
    int observationFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "tracks-cm"))
      observationFiles += entry.path().filename() == "observations.obs";
    EXPECT_EQ(observationFiles, 2);
    if (c.snapshots)
      EXPECT_GT(CountImages(folder / "tracks-cm"), 0);
    else
      EXPECT_EQ(CountImages(folder / "tracks-cm"), 0);
  }
}

// A fast tracker's track list: the job cannot rate or match its tracks, so each mode ends with
// its reason and code 1 instead of waiting for a chain that never starts; mode 4 writes nothing.
// The list's run had fewer frames than a tracker run needs: the job still loads them.
TEST(TrackFileJobFastTracksTest, EveryModeEndsWithItsReason) {
  if (!fs::exists(Program())) GTEST_SKIP() << "needs the varnu program built";
  constexpr int kSide = 32, kFrames = 5;
  for (const char* mode : {"4", "5", "6"}) {
    SCOPED_TRACE(mode);
    varnu::test::TempDir dir;
    const fs::path data = dir.path() / "data", folder = dir.path() / "run1";
    fs::create_directories(data);
    fs::create_directories(folder);
    const std::vector<std::string> frames =
        WriteFitsFrames(folder.string(), std::vector<std::uint16_t>(kFrames * kSide * kSide, 800),
                        {kFrames, kSide});
    TrackFile file;
    file.imageCount = kFrames;
    file.firstFrameTime = 1709323200.0;
    file.firstFrameExposure = 60.0;
    file.firstFrameWidth = file.firstFrameHeight = kSide;
    for (const std::string& frame : frames)
      file.imageNames.push_back(fs::path(frame).filename().string());
    FastTrackRecord track;
    track.HitCount = 2;
    track.HitImage = {0, 1, 0, 0, 0};
    track.HitX = {5, 7, 0, 0, 0};
    track.HitY = {10, 11, 0, 0, 0};
    track.Score = 20000;
    const std::vector<FastTrackRecordBlock> blocks = {EncodeFastTrack(track)};
    const fs::path list = folder / "fast.trk";
    std::string error;
    ASSERT_TRUE(file.SaveFastTracks(list.string(), error, blocks)) << error;

    platform::Process job = StartProgram(data, dir.path(), {mode, list.string()});
    ASSERT_TRUE(job.started()) << job.error();
    ASSERT_TRUE(job.Wait(10 * 60 * 1000)) << "the job did not end";
    EXPECT_EQ(job.exitCode(), 1);
    EXPECT_NE(ReadText(dir.path() / "stderr.txt").find("fast-tracker tracks"), std::string::npos)
        << ReadText(dir.path() / "stderr.txt");
    EXPECT_FALSE(fs::exists(data / "track-results.txt"));
    EXPECT_FALSE(fs::exists(folder / "done-cm.txt"));
  }
}

}  // namespace
