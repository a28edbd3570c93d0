#include "orbits/find_orb_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "orbits/find_orb_config.h"
#include "tests/find_orb_standin.h"
#include "tests/test_support.h"

namespace {

using Args = std::vector<std::string>;

TEST(FindOrbRunTest, CommandLinesOfTheTasks) {
  const std::string folder = "/data/findorb_thread_101";
  const struct {
    FindOrbTask task;
    int mode;
    Args args;
    int limitMs;
  } cases[] = {
      {FindOrbTask::kVersionQuery, 101, {"500", "0", "1", "V"}, 60000},
      {FindOrbTask::kVersionQuery, 102, {"zobs.txt", "100"}, 60000},
      {FindOrbTask::kElements, 101, {"400", "0", "1", folder}, 20000},
      {FindOrbTask::kElements, 102, {"zobs.txt", "102"}, 20000},
      {FindOrbTask::kResiduals, 101, {"600", "0", "1", folder}, 60000},
      {FindOrbTask::kResiduals, 102, {"zobs.txt", "102"}, 60000},
      {FindOrbTask::kPositions, 102, {"zobs.txt", "105"}, 180000},
      {FindOrbTask::kViewerEphemeris, 102, {"zobs.txt", "106"}, 180000},
      {FindOrbTask::kInteractive, 102, {"zobs.txt"}, platform::kNoTimeout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.task) * 1000 + c.mode);
    const FindOrbRun run = MakeFindOrbRun(c.task, c.mode, "/opt/fo/find_o64_modified", folder);
    EXPECT_EQ(run.executable, folder + "/find_o64_modified");
    EXPECT_EQ(run.folder, folder);
    EXPECT_EQ(run.args, c.args);
    EXPECT_EQ(run.limitMs, c.limitMs);
  }
  const FindOrbRun request =
      MakeComputeRequestRun("/opt/fo/find_o64_modified", 301, 2, 8, "/data/ops/f4711");
  EXPECT_EQ(request.executable, "/opt/fo/find_o64_modified");
  EXPECT_EQ(request.folder, "/opt/fo");
  EXPECT_EQ(request.args, (Args{"301", "2", "8", "/data/ops/f4711"}));
  EXPECT_EQ(request.limitMs, platform::kNoTimeout);
}

struct StandinRun {
  StandinRun() {
    run.executable = varnu::test::InstallFindOrbStandin(folder.path(), "find_o64", 131075).string();
    run.folder = folder.str();
    run.args = {"zobs.txt", "102"};
  }
  varnu::test::TempDir folder;
  FindOrbRun run;
};

TEST(FindOrbRunTest, ExitCodesAndOutput) {
  for (int code : {0, 3, 17}) {
    StandinRun s;
    std::ofstream(s.folder.path() / "standin_exit.txt") << code;
    s.run.limitMs = 60000;
    const FindOrbRunResult r = RunFindOrb(s.run);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.overran);
    EXPECT_EQ(r.exitCode, code);
    EXPECT_TRUE(r.OutputsReadable());
    std::ifstream args(s.folder.path() / "standin_args.txt");
    std::string cwd;
    std::getline(args, cwd);
    EXPECT_EQ(cwd, s.folder.str());
  }
}

TEST(FindOrbRunTest, OverrunEndsWithExitCodeOneAndNoOutput) {
  StandinRun s;
  std::ofstream(s.folder.path() / "standin_hang");
  s.run.limitMs = 300;
  const FindOrbRunResult r = RunFindOrb(s.run);
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.overran);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "");
  EXPECT_FALSE(r.OutputsReadable());
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WaitForFile(const std::filesystem::path& path) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(FindOrbRunTest, InteractiveViewIsLeftRunning) {
  StandinRun s;
  s.run =
      MakeFindOrbRun(FindOrbTask::kInteractive, kFindOrbLegacy, s.run.executable, s.folder.str());
  const auto hold = s.folder.path() / "standin_hold";
  std::ofstream(hold) << "hold";
  // The stand-in ends only once the hold is gone, so a start that waited would never return.
  const FindOrbRunResult r = StartFindOrb(s.run);
  ASSERT_TRUE(r.started) << r.error;
  ASSERT_TRUE(WaitForFile(s.folder.path() / "standin_args.txt"))
      << "no start in " << s.folder.str();
  EXPECT_FALSE(std::filesystem::exists(s.folder.path() / "standin_done.txt"));
  std::filesystem::remove(hold);
  ASSERT_TRUE(WaitForFile(s.folder.path() / "standin_done.txt")) << "no end in " << s.folder.str();
  EXPECT_EQ(FileText(s.folder.path() / "standin_args.txt"), s.folder.str() + "\nzobs.txt\n");
}

TEST(FindOrbRunTest, ComputeRequestInstancesAnswerInTheWorkFolder) {
  varnu::test::TempDir program;
  varnu::test::TempDir work;
  const auto exe = varnu::test::InstallFindOrbStandin(program.path(), "find_o64", 131075);
  constexpr int kCount = 3;
  for (int index = 0; index < kCount; ++index) {
    SCOPED_TRACE(index);
    const FindOrbRunResult r =
        RunFindOrb(MakeComputeRequestRun(exe.string(), 301, index, kCount, work.str()));
    ASSERT_TRUE(r.OutputsReadable()) << r.error;
    const std::string name = "output_000" + std::to_string(index) + ".dat";
    EXPECT_EQ(FileText(work.path() / name), "301 " + std::to_string(index) + " 3");
    EXPECT_EQ(FileText(program.path() / "standin_args.txt"),
              program.str() + "\n301\n" + std::to_string(index) + "\n3\n" + work.str() + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(work.path() / "output_0003.dat"));
}

// The stand-in steered by a table: what it read of the request and what it answered.
TEST(FindOrbRunTest, ComputeRequestFromATable) {
  varnu::test::TempDir program;
  varnu::test::TempDir work;
  const auto exe = varnu::test::InstallFindOrbStandin(program.path(), "find_o64", 131075);
  std::ofstream(program.path() / "standin_compute.txt")
      << "block 0 orbit.bin\nmpc_fmt mpc.txt\nelements elements.txt\n";
  const std::vector<unsigned char> block = {0xff, 0xff, 0x01, 0x00, 0x90, 0x01, 0x00, 0x00};
  varnu::test::WriteFileBytes(program.path() / "orbit.bin", block);
  std::ofstream(program.path() / "mpc.txt") << "K24A01A elements line\n";
  std::ofstream(program.path() / "elements.txt") << "Orbital elements: K24A01A\n";
  std::ofstream(work.path() / "observer-info.txt") << "LON=E 10.0000\n";
  std::ofstream(work.path() / "observations.txt") << "obs 1\nobs 2\nobs 3\n";
  std::vector<unsigned char> toggles(8 + 12);
  varnu::test::Put<std::int32_t>(toggles, 0, 0x1ffff);
  varnu::test::Put<std::int32_t>(toggles, 4, 3);
  varnu::test::Put<std::int32_t>(toggles, 8, 1);
  varnu::test::Put<std::int32_t>(toggles, 12, 0);
  varnu::test::Put<std::int32_t>(toggles, 16, 1);
  varnu::test::WriteFileBytes(work.path() / "toggled-indices.dat", toggles);

  const FindOrbRunResult r = RunFindOrb(MakeComputeRequestRun(exe.string(), 400, 0, 1, work.str()));
  ASSERT_TRUE(r.OutputsReadable()) << r.error;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(FileText(work.path() / "standin_request.txt"),
            "400 0 1\nobservations 3\ntoggles 1 0 1\n");
  EXPECT_EQ(varnu::test::ReadFileBytes(work.path() / "output_0000.dat"), block);
  EXPECT_EQ(FileText(work.path() / "mpc_fmt.txt"), "K24A01A elements line\n");
  EXPECT_EQ(FileText(work.path() / "elements.txt"), "Orbital elements: K24A01A\n");

  // The elements run of kind 400 has no request files and answers in its own folder.
  const FindOrbRunResult elements = RunFindOrb(
      MakeFindOrbRun(FindOrbTask::kElements, kFindOrbLocal, exe.string(), program.str()));
  ASSERT_TRUE(elements.OutputsReadable()) << elements.error;
  EXPECT_EQ(FileText(program.path() / "mpc_fmt.txt"), "K24A01A elements line\n");
  EXPECT_FALSE(std::filesystem::exists(program.path() / "standin_request.txt"));

  // Without its request files the run answers nothing.
  std::filesystem::remove(work.path() / "observations.txt");
  for (const char* name : {"output_0000.dat", "mpc_fmt.txt", "elements.txt"})
    std::filesystem::remove(work.path() / name);
  const FindOrbRunResult missing =
      RunFindOrb(MakeComputeRequestRun(exe.string(), 400, 0, 1, work.str()));
  EXPECT_EQ(missing.exitCode, 4);
  for (const char* name : {"output_0000.dat", "mpc_fmt.txt", "elements.txt"})
    EXPECT_FALSE(std::filesystem::exists(work.path() / name)) << name;
}

TEST(FindOrbRunTest, MissingExecutableDoesNotStart) {
  varnu::test::TempDir folder;
  const FindOrbRunResult r =
      RunFindOrb({(folder.path() / "gone").string(), {}, folder.str(), 1000});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(r.OutputsReadable());
  const FindOrbRunResult view = StartFindOrb({(folder.path() / "gone").string(), {}, folder.str()});
  EXPECT_FALSE(view.started);
  EXPECT_FALSE(view.error.empty());
}

}  // namespace
