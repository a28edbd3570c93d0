#include "orbits/find_orb_handoffs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "orbits/find_orb_config.h"
#include "tests/find_orb_standin.h"
#include "tests/test_support.h"

namespace {

std::string Text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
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

struct Notified : platform::MessageTarget {
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == kMsgResidualRunDone && m.wParam == 0 && m.lParam == 0) ++count;
    return 0;
  }
  int count = 0;
};

const std::string kObservations =
    "     K24A01A  C2024 03 05.50000 12 34 56.78 +12 34 56.7          18.5 V      G96\r\n";

// The stand-in's residual table: two rows of the object in zobs.txt and one of another.
const std::string kResidualTable =
    "K24A01A 2024 3 5.5 0 G96 12:34:56.78 +12:34:56.7 -0.42 0.31 a b\n"
    "K24B02B 2024 3 5.5 0 G96 01:00:00.00 +01:00:00.0 9.9 9.9 a b\n"
    "K24A01A 2024 3 5.999999 1 G96 12:35:06.00 +12:35:00.1 0.001d -1.5' a b\n";

struct HandoffStand {
  HandoffStand() {
    exe = varnu::test::InstallFindOrbStandin(program.path(), "find_o64", 131075);
    std::ofstream(data.path() / "submit_findorb.txt", std::ios::binary) << kObservations;
    std::ofstream(program.path() / "standin_resids.txt") << kResidualTable;
  }
  std::vector<std::string> RecordedArgs() const {
    std::ifstream in(program.path() / "standin_args.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir program;
  varnu::test::MessageBoxRecorder boxes;
  std::filesystem::path exe;
};

QualityAnalysisJob RunJob(const HandoffStand& s, int mode, Notified& notified,
                          int limitMs = kFindOrbResidualsLimitMs) {
  QualityAnalysisJob job;
  job.limitMs = limitMs;
  job.objectName = "K24A01A";
  job.executable = s.exe.string();
  job.mode = mode;
  job.residuals.resize(3);  // left from an earlier object
  job.notify = platform::RegisterTarget(&notified);
  std::thread worker([&] { QualityAnalysisThreadBody(job); });
  // The main thread shows the worker's boxes and takes its message meanwhile.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  platform::WaitUntil([&] { return notified.count > 0 || std::chrono::steady_clock::now() > end; });
  worker.join();
  platform::UnregisterTarget(job.notify);
  return job;
}

TEST(FindOrbHandoffsTest, ResidualRunForOneObject) {
  const struct {
    int mode;
    std::vector<std::string> args;
  } cases[] = {{kFindOrbLocal, {"600", "0", "1", "<folder>"}},
               {kFindOrbLegacy, {"zobs.txt", "102"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    HandoffStand s;
    ASSERT_TRUE(CopyObsToFindOrbFolder(s.program.str()));
    EXPECT_EQ(Text(s.program.path() / "zobs.txt"), kObservations);
    Notified notified;
    const QualityAnalysisJob job = RunJob(s, c.mode, notified);
    EXPECT_EQ(notified.count, 1);
    std::vector<std::string> expected = {s.program.str()};
    for (const auto& a : c.args) expected.push_back(a == "<folder>" ? s.program.str() : a);
    EXPECT_EQ(s.RecordedArgs(), expected);
    ASSERT_EQ(job.residuals.size(), 2u);
    EXPECT_EQ(job.residuals[0].raText, "12:34:56.78");
    EXPECT_DOUBLE_EQ(job.residuals[0].raResidual, -0.42);
    EXPECT_DOUBLE_EQ(job.residuals[0].decResidual, 0.31);
    EXPECT_EQ(job.residuals[1].time, 1709683199);
    EXPECT_EQ(job.residuals[1].flag, 1);
    EXPECT_NEAR(job.residuals[1].raResidual, 3.6, 1e-12);
    EXPECT_DOUBLE_EQ(job.residuals[1].decResidual, -90.0);
    for (const auto& e : job.residuals) EXPECT_EQ(e.trackName, "K24A01A");
    EXPECT_TRUE(s.boxes.boxes().empty());
  }
}

TEST(FindOrbHandoffsTest, ResidualFileOfAnEarlierRunIsNotRead) {
  HandoffStand s;  // no zobs.txt copied: the stand-in writes no residual file
  std::ofstream(s.program.path() / "000_resids.txt")
      << "K24A01A\t2024\t3\t5.5\t0\tG96\tra\tdec\t1\t1\ta\tb\n";
  Notified notified;
  const QualityAnalysisJob job = RunJob(s, kFindOrbLocal, notified);
  EXPECT_EQ(notified.count, 1);
  EXPECT_TRUE(job.residuals.empty());
}

TEST(FindOrbHandoffsTest, OverrunIsEndedWithoutResidualsAndStillNotifies) {
  HandoffStand s;
  ASSERT_TRUE(CopyObsToFindOrbFolder(s.program.str()));
  std::ofstream(s.program.path() / "standin_hang");
  Notified notified;
  const QualityAnalysisJob job = RunJob(s, kFindOrbLocal, notified, 300);
  EXPECT_EQ(notified.count, 1);
  EXPECT_TRUE(job.residuals.empty());
  EXPECT_TRUE(s.boxes.boxes().empty());
}

TEST(FindOrbHandoffsTest, MissingProgramIsNamedAndStillNotifies) {
  HandoffStand s;
  std::filesystem::remove(s.exe);
  Notified notified;
  const QualityAnalysisJob job = RunJob(s, kFindOrbLocal, notified);
  EXPECT_EQ(notified.count, 1);
  EXPECT_TRUE(job.residuals.empty());
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(s.boxes.boxes()[0].text.rfind("HandleQualityAnalysis(...):\r\nUnable to start '", 0),
            0u)
      << s.boxes.boxes()[0].text;
}

TEST(FindOrbHandoffsTest, ObservationCopyReplacesAndRefuses) {
  HandoffStand s;
  std::ofstream(s.program.path() / "zobs.txt") << "older observations\n";
  const auto other = s.data.path() / "merged.txt";
  std::ofstream(other) << "merged\n";
  EXPECT_TRUE(CopyObsToFindOrbFolder(s.program.str(), other.string()));
  EXPECT_EQ(Text(s.program.path() / "zobs.txt"), "merged\n");
  EXPECT_FALSE(CopyObsToFindOrbFolder(s.program.str(), (s.data.path() / "gone.txt").string()));
  EXPECT_FALSE(CopyObsToFindOrbFolder(s.program.str(), s.data.str()));  // a folder
  EXPECT_FALSE(CopyObsToFindOrbFolder((s.program.path() / "no_such_folder").string()));
  EXPECT_EQ(Text(s.program.path() / "zobs.txt"), "merged\n");
}

TEST(FindOrbHandoffsTest, InteractiveViewStartsOnTheDefaultObservations) {
  HandoffStand s;
  ASSERT_TRUE(ViewInFindOrb_Executable(s.exe.string()));
  ASSERT_TRUE(WaitForFile(s.program.path() / "standin_args.txt"));
  // The stand-in writes its record in one go; wait until both lines are there.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (s.RecordedArgs().size() < 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(s.RecordedArgs(), (std::vector<std::string>{s.program.str(), "zobs.txt"}));
  EXPECT_EQ(Text(s.program.path() / "zobs.txt"), kObservations);
  EXPECT_TRUE(s.boxes.boxes().empty());
}

TEST(FindOrbHandoffsTest, InteractiveViewWithoutObservationsShowsTheCopyError) {
  HandoffStand s;
  std::filesystem::remove(s.data.path() / "submit_findorb.txt");
  EXPECT_FALSE(ViewInFindOrb_Executable(s.exe.string()));
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].text,
            "ViewInFindOrb_Executable(...):\r\nUnable to copy observations to FindOrb "
            "directory\r\nVerify FindOrb path in Settings->FindOrb");
  EXPECT_EQ(s.boxes.boxes()[0].caption, "Error");
  EXPECT_FALSE(std::filesystem::exists(s.program.path() / "standin_args.txt"));
}

}  // namespace
