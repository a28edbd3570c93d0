#include "review/batch_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "improc/calibration_test_files.h"
#include "review/batch_test_nights.h"
#include "review/launcher_test_double.h"
#include "tests/test_support.h"
#include "tests/track_job_standin.h"

namespace {

namespace fs = std::filesystem;
using review::BatchItem;
using review::BatchItemState;
using review::BatchRun;
using varnu::test::NightOutput;
using varnu::test::RecordingLauncher;
using Args = std::vector<std::string>;

BatchItem Item(const std::string& folder, Args args) {
  BatchItem item;
  item.folder = folder;
  item.args = std::move(args);
  return item;
}

std::vector<BatchItem> Items(std::initializer_list<const char*> folders) {
  std::vector<BatchItem> items;
  for (const char* f : folders) items.push_back(Item(f, {"1", f}));
  return items;
}

std::vector<std::string> States(const BatchRun& run) {
  std::vector<std::string> texts;
  for (const BatchItem& item : run.Items()) texts.push_back(review::BatchItemStateText(item));
  return texts;
}

TEST(BatchRun, StartsOneFolderAfterTheOtherEnded) {
  RecordingLauncher launcher;
  BatchRun run(launcher);
  run.Add(Items({"/n/a", "/n/b"}));
  ASSERT_EQ(launcher.Count(), 1u);
  EXPECT_EQ(launcher.Args(0), (Args{"1", "/n/a"}));
  EXPECT_FALSE(run.Poll());
  EXPECT_EQ(launcher.Count(), 1u);
  EXPECT_EQ(States(run), (std::vector<std::string>{"Running", "Waiting"}));

  launcher.End(0);
  EXPECT_TRUE(run.Poll());
  ASSERT_EQ(launcher.Count(), 2u);
  EXPECT_EQ(launcher.Args(1), (Args{"1", "/n/b"}));
  EXPECT_EQ(States(run), (std::vector<std::string>{"Done", "Running"}));

  launcher.End(1, 2);
  EXPECT_TRUE(run.Poll());
  EXPECT_FALSE(run.Active());
  EXPECT_EQ(States(run), (std::vector<std::string>{"Done", "Failed (exit code 2)"}));
}

TEST(BatchRun, ALaterBeginWaitsForTheRunningFolder) {
  RecordingLauncher launcher;
  BatchRun run(launcher);
  run.Add(Items({"/n/a"}));
  run.Add(Items({"/n/b"}));
  EXPECT_EQ(launcher.Count(), 1u);
  launcher.End(0);
  run.Poll();
  EXPECT_EQ(launcher.Count(), 2u);
}

TEST(BatchRun, AFolderThatCannotStartIsShownAndTheNextStarts) {
  RecordingLauncher launcher;
  launcher.refusal = "No such file or directory";
  BatchRun run(launcher);
  run.Add(Items({"/n/a", "/n/b"}));
  EXPECT_FALSE(run.Active());
  EXPECT_EQ(States(run), (std::vector<std::string>{"Not started: No such file or directory",
                                                   "Not started: No such file or directory"}));
  launcher.refusal.clear();
  run.Add(Items({"/n/c"}));
  EXPECT_EQ(launcher.Count(), 1u);
  EXPECT_EQ(launcher.Args(0), (Args{"1", "/n/c"}));
}

void RunToTheEnd(BatchRun& run) {
  for (int i = 0; i < 2000 && run.Active(); ++i) {
    run.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(run.Active());
}

TEST(BatchRun, TheProgramGetsEachFolderAsOneArgumentWithNoShell) {
  varnu::test::TempDir dir;
  const fs::path program = varnu::test::InstallTrackJobStandin(dir.path());
  review::ProgramLauncher launcher(program);
  BatchRun run(launcher);
  const std::string odd = dir.str() + "/a$(touch pwned)";
  const std::string spaced = dir.str() + "/two words; touch pwned2";
  run.Add({Item(odd, {"1", odd}), Item(spaced, {"17", "0", "/s/x.lua", spaced})});
  RunToTheEnd(run);
  EXPECT_EQ(varnu::test::TrackJobRuns(dir.path()),
            (std::vector<std::string>{"1|" + odd, "17|0|/s/x.lua|" + spaced}));
  EXPECT_EQ(States(run), (std::vector<std::string>{"Done", "Done"}));
  for (const char* name : {"pwned", "pwned2"}) {
    EXPECT_FALSE(fs::exists(dir.path() / name));
    EXPECT_FALSE(fs::exists(fs::current_path() / name));
  }
}

TEST(BatchRun, TheRealProgramsFailureInTheLuaModeIsShown) {
  varnu::test::ScopedDataDir data;
  review::ProgramLauncher launcher(varnu::test::BinDir() + "/bin/varnu");
  varnu::test::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  BatchRun run(launcher);
  run.Add({Item("/n/a", {"17", "1", "/s/x.lua", "/n/a"})});
  RunToTheEnd(run);
  EXPECT_EQ(States(run), (std::vector<std::string>{
                             "Failed (exit code 1): HandleCmdLine_Lua_Script: Error: Unable to "
                             "open [/n/a]"}));
}

TEST(BatchRun, TheRealProgramRunsALuaModeNightToTheEnd) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  const fs::path night = dir.path() / "night";
  fs::create_directories(night);
  for (int n = 1; n <= 3; ++n) {
    caltest::FitsSpec s;
    s.width = 32;
    s.height = 32;
    s.pixels.assign(32 * 32, 500.0 + n);
    s.cards = {"EXPTIME=10.0", "DATE-OBS='2024-03-01T20:0" + std::to_string(n) + ":00.000'"};
    caltest::WriteFits((night / ("f" + std::to_string(n) + ".fit")).string(), s);
  }
  const std::string script = (dir.path() / "night.lua").string();
  std::ofstream(script) << "host.images.load(function(ok, text) host.log('night ' .. "
                           "host.images.get_count() .. ' ' .. text) host.exit() end)";
  review::ProgramLauncher launcher(varnu::test::BinDir() + "/bin/varnu");
  varnu::test::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  BatchRun run(launcher);
  run.Add({Item(night.string(), {"17", "1", script, night.string()})});
  RunToTheEnd(run);
  EXPECT_EQ(States(run), (std::vector<std::string>{"Done"}));
  const auto log = varnu::test::ReadFileBytes(data.path() / "auto_run" / "log_varnu.txt");
  EXPECT_NE(std::string(log.begin(), log.end()).find("night 3 Success"), std::string::npos);
}

TEST(BatchRun, ARunPastTheTimeLimitIsEndedAndTheNextFolderRuns) {
  RecordingLauncher launcher;
  std::int64_t now = 1000;
  BatchRun run(launcher, [&] { return now; });
  run.SetTimeLimit(600);
  run.Add(Items({"/n/a", "/n/b"}));
  now += 600;
  EXPECT_FALSE(run.Poll());
  now += 1;
  EXPECT_TRUE(run.Poll());
  EXPECT_TRUE(launcher.Stopped(0));
  ASSERT_EQ(launcher.Count(), 2u);
  EXPECT_EQ(States(run), (std::vector<std::string>{
                             "Failed (signal 9): ended at the time limit of 600 s", "Running"}));
  launcher.End(1, 1, "HandleCmdLine: Path must refer to a directory");
  run.Poll();
  EXPECT_EQ(States(run)[1], "Failed (exit code 1): HandleCmdLine: Path must refer to a directory");
}

TEST(BatchRun, AFolderIsFinishedOnlyByADoneFileNewerThanItsNewestImage) {
  const struct {
    NightOutput output;
    const char* suffix;
    bool finished;
  } cases[] = {
      {NightOutput::kNone, "", false},
      {NightOutput::kUnfinished, "", false},
      {NightOutput::kFinished, "", true},
      {NightOutput::kFinished, "/", true},
      {NightOutput::kFramesAfterDone, "", false},
  };
  for (const auto& c : cases) {
    varnu::test::TempDir dir;
    const fs::path night = dir.path() / "night";
    varnu::test::WriteNight(night, c.output);
    EXPECT_EQ(review::FinishedAfterNewestImage(night.string() + c.suffix), c.finished)
        << static_cast<int>(c.output) << c.suffix;
  }
}

// A rerun after a crash: the nights finished before it are not run again when the items may
// skip them; the others run, in list order.
TEST(BatchRun, ItemsThatMaySkipAFinishedFolderAreDoneEarlier) {
  varnu::test::TempDir dir;
  const NightOutput outputs[] = {NightOutput::kFinished, NightOutput::kUnfinished,
                                 NightOutput::kFinished, NightOutput::kFramesAfterDone};
  std::vector<BatchItem> items;
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    const std::string night = (dir.path() / ("night" + std::to_string(i))).string();
    varnu::test::WriteNight(night, outputs[i]);
    items.push_back(Item(night, {"1", night}));
    items.back().skipIfFinished = i < 2 || i == 3;
  }
  RecordingLauncher launcher;
  BatchRun run(launcher);
  run.Add(items);
  EXPECT_EQ(States(run),
            (std::vector<std::string>{"Done earlier", "Running", "Waiting", "Waiting"}));
  for (std::size_t i = 0; run.Active(); ++i) {
    launcher.End(i);
    run.Poll();
  }
  ASSERT_EQ(launcher.Count(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(launcher.Args(i)[1], items[i + 1].folder);
  EXPECT_EQ(States(run), (std::vector<std::string>{"Done earlier", "Done", "Done", "Done"}));
}

TEST(BatchRun, AMissingProgramIsNotStarted) {
  review::ProgramLauncher launcher("/nonexistent/varnu");
  BatchRun run(launcher);
  run.Add(Items({"/n/a"}));
  ASSERT_EQ(run.Items().size(), 1u);
  EXPECT_EQ(run.Items()[0].state, BatchItemState::kNotStarted);
  EXPECT_FALSE(run.Items()[0].error.empty());
}

}  // namespace
