#include "review/run_folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/process.h"
#include "review/auto_run_input.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tracker/auto_run_settings.h"

namespace {

namespace fs = std::filesystem;
using review::RunFolderLock;

std::string Text(const fs::path& path) {
  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

void Touch(const fs::path& path) {
  std::ofstream(path) << "x";
}

TEST(RunFolderLock, OneHolderAtATimeAndTheNextTakesItOver) {
  varnu::test::TempDir dir;
  const std::string folder = (dir.path() / "night_o").string();
  std::string error;
  std::optional<RunFolderLock> first = RunFolderLock::Take(folder, error);
  ASSERT_TRUE(first) << error;
  const std::string holder = "pid " + std::to_string(::getpid()) + " started ";
  EXPECT_EQ(Text(folder + "/run.lock").rfind(holder, 0), 0u) << Text(folder + "/run.lock");

  EXPECT_FALSE(RunFolderLock::Take(folder, error));
  EXPECT_NE(error.find("Another run (" + holder), std::string::npos) << error;
  EXPECT_NE(error.find(folder), std::string::npos) << error;

  first.reset();  // its run ended: the folder held nothing else and goes with the lock
  EXPECT_FALSE(fs::exists(folder));

  // A process killed with SIGKILL leaves its lock file; the lock itself went with it.
  fs::create_directories(folder);
  std::ofstream(folder + "/run.lock") << "pid 999999 started 1\n";
  Touch(fs::path(folder) / "done.txt");
  error.clear();
  std::optional<RunFolderLock> next = RunFolderLock::Take(folder, error);
  ASSERT_TRUE(next) << error;
  EXPECT_EQ(Text(folder + "/run.lock").rfind(holder, 0), 0u);
  next.reset();
  EXPECT_TRUE(fs::exists(folder + "/done.txt"));  // a folder with outputs stays, lock and all
}

// The holder's start reads as a date and time a person can check against the running processes.
TEST(RunFolderLock, TheHolderStartIsADateAndTime) {
  varnu::test::TempDir dir;
  const std::string folder = (dir.path() / "night_o").string();
  std::string error;
  const std::optional<RunFolderLock> lock = RunFolderLock::Take(folder, error);
  ASSERT_TRUE(lock) << error;
  const std::string text = Text(folder + "/run.lock");
  std::smatch parts;
  const std::regex holder(R"(pid (\d+) started (\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) UTC\n)");
  ASSERT_TRUE(std::regex_match(text, parts, holder)) << text;
  EXPECT_EQ(parts[1], std::to_string(::getpid()));
  std::tm calendar{};
  ASSERT_NE(::strptime(parts[2].str().c_str(), "%Y-%m-%d %H:%M:%S", &calendar), nullptr);
  const std::time_t started = ::timegm(&calendar);
  const std::time_t now = std::time(nullptr);
  EXPECT_LE(started, now) << text;
  EXPECT_GT(started, now - 7 * 24 * 3600) << "this test process started recently: " << text;
}

TEST(RunFolderLock, ClearingTheRunsFoldersKeepsItsLock) {
  varnu::test::TempDir dir;
  const fs::path root = dir.path();
  fs::create_directories(root / "obs");
  fs::create_directories(root / "obs_o" / "tracks" / "t00001");
  Touch(root / "obs_o" / "done.txt");
  Touch(root / "obs_o" / "tracks" / "t00001" / "stamp.png");
  fs::create_directories(root / "obs_c_d");
  Touch(root / "obs_c_d" / "a.fits");
  std::string error;
  const auto lock = RunFolderLock::Take((root / "obs_o").string(), error);
  ASSERT_TRUE(lock) << error;

  const RunOutputRemoval r =
      RemoveRunOutputs((root / "obs").string(), {}, (root / "obs_o").string());
  EXPECT_EQ(r.emptied, std::vector<std::string>{(root / "obs_o").string()});
  EXPECT_EQ(r.removed, std::vector<std::string>{(root / "obs_c_d").string()});
  EXPECT_TRUE(r.kept.empty());
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root / "obs_o"))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"run.lock"});
  EXPECT_FALSE(RunFolderLock::Take((root / "obs_o").string(), error));
}

// The program on a night whose output folder another live run holds: it refuses on standard
// error with a non-zero exit, and deletes nothing of the other run's; once that run's lock is
// gone the next run takes the folder over and cleans it.
TEST(RunFolderLock, TheAutomaticRunRefusesAFolderAnotherRunHolds) {
  varnu::test::ScopedDataDir data;
  varnu::test::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  ASSERT_TRUE(SaveAutoRunSettings(AutoRunSettings{}));
  varnu::test::TempDir dir;
  const fs::path night = dir.path() / "night";
  fs::create_directories(night);
  const fs::path output = dir.path() / "night_o";
  fs::create_directories(output / "tracks");
  Touch(output / "tracks_ascii_all.csv");
  std::string error;
  std::optional<RunFolderLock> other = RunFolderLock::Take(output.string(), error);
  ASSERT_TRUE(other) << error;

  platform::ProcessOptions options;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  const std::string program = varnu::test::BinDir() + "/bin/varnu";
  const std::vector<std::string> args{"1", night.string()};
  const platform::ProcessResult refused = platform::RunProcess(program, args, options, 120000);
  ASSERT_TRUE(refused.started) << refused.error;
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.errorOutput.find("Another run (pid " + std::to_string(::getpid())),
            std::string::npos)
      << refused.errorOutput;
  EXPECT_TRUE(fs::exists(output / "tracks_ascii_all.csv"));
  EXPECT_TRUE(fs::exists(output / "tracks"));

  other.reset();
  const platform::ProcessResult next = platform::RunProcess(program, args, options, 120000);
  ASSERT_TRUE(next.started) << next.error;
  EXPECT_EQ(next.errorOutput.find("Another run"), std::string::npos) << next.errorOutput;
  EXPECT_FALSE(fs::exists(output / "tracks_ascii_all.csv")) << next.errorOutput;
}

}  // namespace
