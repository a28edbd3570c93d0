#include "shell/node_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "imagemodel/image_set_port.h"
#include "shell/node_job_test_record.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

struct LogWindow : MainWindowPort {
  platform::WindowHandle Handle() const override { return {}; }
  bool HasProgressLog() const override { return true; }
  void CloseProgressLog() override {}
  void ShowProgressLogLine(std::string_view text, bool, bool) override { lines.emplace_back(text); }
  void BringProgressLogToFront() override {}
  void RelayoutNavigationBar() override {}
  void ShowActiveObservatory() override {}
  std::vector<std::string> lines;
};

struct FakeFiles : NodeJobFiles {
  bool IsAdding() const override { return adding; }
  void ClearList() override { ++clears; }
  bool AddFiles(std::vector<std::string> paths, int step) override {
    added = std::move(paths);
    steps.push_back(step);
    return !refuseAdd;
  }
  bool adding = false, refuseAdd = false;
  int clears = 0;
  std::vector<std::string> added;
  std::vector<int> steps;
};

// The image set as the reset sees it: only whether an add runs.
struct AddingSet : ImageSetPort {
  std::vector<RunImageEntry> RunEntries() const override { return {}; }
  bool IsAdding() const override { return adding; }
  bool HasNewFiles() const override { return false; }
  void SetSessionActive(bool active) override { sessionActive = active; }
  void ClearPendingAdd() override {}
  void ClearList() override {}
  bool AddFilesFromFolder(std::string_view, const std::vector<std::string>&, int) override {
    return false;
  }
  void PushObjectPositions(std::span<ImgFrame* const>) override {}
  bool adding = false, sessionActive = false;
};

class NodeJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main.SetWindow(&window);
    main.interactive = false;
    fs::create_directories(folder());
    for (const char* name : {"a.fits", "b.fits"}) {
      WriteFileBytes(folder() / name, {1, 2, 3});
      paths.push_back((folder() / name).string());
    }
  }
  fs::path folder() const { return job.path() / "job"; }
  bool Receive(const NodeJobRecord& r) {
    return OnNodeJobReceived(main, {EncodeNodeJobRecord(r), paths, folder().string()}, files);
  }
  bool Refused(std::string_view reason) const {
    return !window.lines.empty() && window.lines.back().starts_with("Node job refused: ") &&
           window.lines.back().find(reason) != std::string::npos;
  }
  void ExpectNoJob() const {
    EXPECT_FALSE(main.nodeJob);
    EXPECT_EQ(main.nodeIndex, -1);
    EXPECT_EQ(main.trackerParams, TrackerParams{});
    EXPECT_TRUE(files.steps.empty());
    EXPECT_EQ(files.clears, 0);
  }

  ScopedDataDir data;
  TempDir job;
  MessageBoxRecorder boxes;
  LogWindow window;
  CSkyloomDlg main;
  FakeFiles files;
  std::vector<std::string> paths;
};

TEST(NodeJobRecordTest, LayoutOffsetsAndRoundTrip) {
  const NodeJobRecord r = ThreeNodeJobRecord();
  const std::vector<unsigned char> bytes = EncodeNodeJobRecord(r);
  ASSERT_EQ(bytes.size(), kNodeJobRecordBytes);
  EXPECT_EQ(bytes[168] | bytes[169] << 8, 1200);
  EXPECT_EQ(bytes[174] | bytes[175] << 8, 3000);  // node 1's share
  EXPECT_EQ(bytes[380], 3);
  EXPECT_EQ(bytes[384], 1);
  const auto back = DecodeNodeJobRecord(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->params, r.params);
  EXPECT_EQ(back->shares, r.shares);
  EXPECT_EQ(back->thirdValue, 50);
  std::vector<unsigned char> negative = bytes;
  negative[170] = 0xff, negative[171] = 0xff;
  EXPECT_EQ(DecodeNodeJobRecord(negative)->secondValue, -1);
  EXPECT_FALSE(DecodeNodeJobRecord(std::span(bytes).first(kNodeJobRecordBytes - 1)));
}

TEST_F(NodeJobTest, AJobOfThreeNodesIsStoredAndItsFilesAddedForTheTracker) {
  main.abortRequested = true;  // left by the former job's abort
  main.nodeJobState = 2;
  ASSERT_TRUE(Receive(ThreeNodeJobRecord()));
  EXPECT_TRUE(main.nodeJob);
  EXPECT_EQ(main.nodeJobState, 1);
  EXPECT_EQ(main.nodeCount, 3);
  EXPECT_EQ(main.nodeIndex, 1);
  ASSERT_EQ(main.nodeShares.size(), 100u);
  EXPECT_EQ(std::vector<std::uint16_t>(main.nodeShares.begin(), main.nodeShares.begin() + 4),
            (std::vector<std::uint16_t>{5000, 3000, 2000, 0}));
  EXPECT_EQ(main.nodeStaticThreshold, 1200);
  EXPECT_EQ(main.nodeMinThreshold, 70);
  EXPECT_EQ(main.nodeSensitivity, 50);
  EXPECT_EQ(main.trackerParams, ThreeNodeJobRecord().params);
  EXPECT_FALSE(main.abortRequested);
  EXPECT_EQ(files.clears, 1);
  EXPECT_EQ(files.steps, std::vector<int>{3});
  EXPECT_EQ(files.added.size(), 2u);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(NodeJobTest, EveryFieldOutOfRangeIsRefusedWithItsReason) {
  struct Case {
    std::function<void(NodeJobRecord&)> change;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {[](NodeJobRecord& r) { r.nodeCount = 0; }, "node count 0 is outside 1 to 100"},
      {[](NodeJobRecord& r) { r.nodeCount = 101; }, "node count 101"},
      {[](NodeJobRecord& r) { r.nodeIndex = 3; }, "node index 3 is outside 0 to 2"},
      {[](NodeJobRecord& r) { r.nodeIndex = -1; }, "node index -1"},
      {[](NodeJobRecord& r) { r.shares[1] = -3000, r.shares[2] = 8000; }, "node 1 is negative"},
      {[](NodeJobRecord& r) { r.shares[2] = 1996; }, "add up to 9996"},
      {[](NodeJobRecord& r) { r.shares[2] = 2001; }, "add up to 10001"},
      {[](NodeJobRecord& r) { r.shares[2] = 1000, r.shares[3] = 1000; }, "node 3 beyond"},
      {[](NodeJobRecord& r) { r.thresholdLevel = -1; }, "threshold level -1"},
      {[](NodeJobRecord& r) { r.secondValue = -70; }, "minimum threshold -70"},
      {[](NodeJobRecord& r) { r.thirdValue = 101; }, "sensitivity 101"},
      {[](NodeJobRecord& r) { r.params.Granularity = 101; }, "Granularity 101"},
      {[](NodeJobRecord& r) { r.params.RateStart = 0.0; }, "RateStart"},
      {[](NodeJobRecord& r) { r.params.RateStart = std::nan(""); }, "RateStart"},
      {[](NodeJobRecord& r) { r.params.RateStop = 1.0; }, "RateStop"},
      {[](NodeJobRecord& r) { r.params.Step = 1e-9; }, "Step"},
      {[](NodeJobRecord& r) { r.params.SpeedMax = HUGE_VAL; }, "must be numbers"},
      {[](NodeJobRecord& r) { r.params.LimitSpeed = 1, r.params.SpeedMin = 5; }, "speed limits"},
      {[](NodeJobRecord& r) { r.params.LimitPA = 1, r.params.PAMax = 400; }, "position-angle"},
      {[](NodeJobRecord& r) { r.params.CropPixels = -30; }, "CropPixels -30"},
      {[](NodeJobRecord& r) { r.params.TimeoutMinutes = -1; }, "TimeoutMinutes"},
      {[](NodeJobRecord& r) { r.params.Multithreading = 1, r.params.Threads = 0; }, "Threads 0"},
      {[](NodeJobRecord& r) { r.params.Threads = 100000; }, "Threads 100000"},
      {[](NodeJobRecord& r) { r.params.MinTravel = -5; }, "MinTravel"},
  };
  for (const Case& c : cases) {
    NodeJobRecord r = ThreeNodeJobRecord();
    c.change(r);
    EXPECT_FALSE(Receive(r)) << c.reason;
    EXPECT_TRUE(Refused(c.reason)) << c.reason << " / " << window.lines.back();
  }
  EXPECT_FALSE(
      OnNodeJobReceived(main, {std::vector<unsigned char>(387), paths, folder().string()}, files));
  EXPECT_TRUE(Refused("387 bytes"));
  ExpectNoJob();
}

TEST_F(NodeJobTest, SharesTruncatedFromEqualCoefficientsAreTaken) {
  NodeJobRecord r = ThreeNodeJobRecord();
  r.shares[0] = r.shares[1] = r.shares[2] = 3333;  // 10000 / 3, truncated
  ASSERT_TRUE(Receive(r));
  EXPECT_EQ(main.nodeShares[2], 3333);
}

TEST_F(NodeJobTest, PathsOutsideTheJobFolderAreRefused) {
  WriteFileBytes(job.path() / "outside.fits", {1});
  fs::create_symlink(job.path() / "outside.fits", folder() / "link.fits");
  fs::create_directories(folder() / "sub");
  const std::string f = folder().string();
  const std::vector<std::vector<std::string>> lists = {
      {},
      {f + "/../outside.fits"},
      {f + "/link.fits"},
      {"a.fits"},
      {f + "/missing.fits"},
      {f},
      {f + "/sub"},
      {paths[0], std::string("/etc/passwd")},
  };
  for (const auto& list : lists) {
    paths = list;
    EXPECT_FALSE(Receive(ThreeNodeJobRecord())) << (list.empty() ? "(none)" : list.back());
    EXPECT_TRUE(Refused(list.empty() ? "names 0 files" : "not inside the job folder"));
  }
  paths = {(folder() / "a.fits").string()};
  EXPECT_FALSE(
      OnNodeJobReceived(main, {EncodeNodeJobRecord(ThreeNodeJobRecord()), paths, "/"}, files));
  EXPECT_TRUE(Refused("job folder is missing or is the root folder"));
  ExpectNoJob();
}

TEST_F(NodeJobTest, AJobWhileFilesAreAddedKeepsTheJobInHand) {
  ASSERT_TRUE(Receive(ThreeNodeJobRecord()));
  files.adding = true;
  NodeJobRecord second = ThreeNodeJobRecord();
  second.nodeIndex = 2;
  second.params.Step = 2.0;
  EXPECT_FALSE(Receive(second));
  EXPECT_EQ(main.nodeIndex, 1);
  EXPECT_EQ(main.trackerParams.Step, 0.5);
  EXPECT_EQ(files.steps.size(), 1u);
  EXPECT_EQ(window.lines.back(), "Node job refused: Already adding files...please wait");
  EXPECT_TRUE(boxes.boxes().empty());  // hidden: the log only

  main.interactive = true;
  EXPECT_FALSE(Receive(second));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Already adding files...please wait");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");

  files.adding = false;
  main.runActive = true;
  EXPECT_FALSE(Receive(second));
  EXPECT_EQ(main.nodeIndex, 1);
  EXPECT_TRUE(Refused("Processing already in progress."));
  main.runActive = false;
}

TEST_F(NodeJobTest, ResetAbortAndOtherControlRequests) {
  ASSERT_TRUE(Receive(ThreeNodeJobRecord()));
  main.nodeJobState = 2;
  OnNodeJobControl(main, 2);
  EXPECT_TRUE(main.nodeJob);
  EXPECT_FALSE(main.abortRequested);

  OnNodeJobControl(main, 1);
  EXPECT_TRUE(main.abortRequested);
  EXPECT_TRUE(main.nodeJob);

  main.runActive = true;  // the run still reads the job: aborted, state kept
  main.abortRequested = false;
  OnNodeJobControl(main, 0);
  EXPECT_TRUE(main.abortRequested);
  EXPECT_EQ(main.nodeIndex, 1);
  main.runActive = false;

  main.SetStatusText("Tracking...");
  OnNodeJobControl(main, 0);
  EXPECT_FALSE(main.nodeJob);
  EXPECT_EQ(main.nodeJobState, 1);
  EXPECT_EQ(main.nodeIndex, -1);
  EXPECT_EQ(main.nodeCount, 1);
  EXPECT_EQ(main.nodeStaticThreshold, 0);
  EXPECT_EQ(main.nodeMinThreshold, 0);
  EXPECT_EQ(main.nodeSensitivity, 0);
  EXPECT_EQ(main.GetRunProgress().status, "Ready");

  // A reset while the job's files are still added stops that add: no run follows it.
  AddingSet set;
  set.adding = true;
  main.imageSet = &set;
  ASSERT_TRUE(Receive(ThreeNodeJobRecord()));
  OnNodeJobControl(main, 0);
  EXPECT_FALSE(main.nodeJob);
  EXPECT_TRUE(main.abortRequested);
  EXPECT_TRUE(set.sessionActive);
  main.imageSet = nullptr;
}

}  // namespace
