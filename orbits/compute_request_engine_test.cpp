#include "orbits/compute_request_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/ops_path.h"
#include "orbits/fake_compute_service.h"
#include "orbits/find_orb_config.h"
#include "orbits/local_find_orb_run.h"
#include "orbits/orbit_result_file.h"
#include "orbits/result_file_fixture.h"
#include "tests/find_orb_standin.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::FakeComputeService;
using varnu::test::OrbitBlock;
using varnu::test::ResultFileBytes;

constexpr const char* kObservations =
    "     K24A01A  C2024 01 10.12345 10 00 00.00 +20 00 00.0          18.5 V      Z99\n"
    "     K24A01A  C2024 01 10.13345 10 00 01.00 +20 00 01.0          18.5 V      Z99\n"
    "     K24A01A  C2024 01 10.14345 10 00 02.00 +20 00 02.0          18.5 V      Z99\n";

// A window that keeps what it is sent.
class Receiver : public platform::MessageTarget {
 public:
  Receiver() : handle(platform::RegisterTarget(this)) {}
  ~Receiver() override { platform::UnregisterTarget(handle); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    std::lock_guard held(mutex);
    messages.push_back(m);
    return 0;
  }
  std::vector<platform::Message> Received() {
    std::lock_guard held(mutex);
    return messages;
  }
  platform::WindowHandle handle;
  std::mutex mutex;
  std::vector<platform::Message> messages;
};

// Lets a run go on only once the test opens it.
class Gate {
 public:
  void Pass() {
    std::unique_lock held(mutex_);
    opened_.wait(held, [this] { return open_; });
  }
  void Open() {
    std::lock_guard held(mutex_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// Waits for the engine and for what it posted before it ended.
void Settle(ComputeRequestEngine& engine) {
  engine.Wait();
  bool flushed = false;
  if (platform::Dispatcher* d = platform::GetDispatcher()) {
    d->Post([&flushed] { flushed = true; });
    platform::WaitUntil([&flushed] { return flushed; });
  }
}

std::string TextOf(const fs::path& path) {
  const auto bytes = varnu::test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

class ComputeRequestEngineTest : public ::testing::Test {
 protected:
  ComputeRequestEngineTest() {
    observatory.mpcCode = "Z99";
    observatory.latitude = 45.5;
    observatory.longitude = 10.25;
    observatory.height = 321.0;
    std::ofstream(observations) << kObservations;
  }

  ComputeRunContext Context() {
    ComputeRunContext context;
    context.observatory = observatory;
    context.times.imageTimes = {1.7e9, 1.7e9 + 600.0};
    context.log = [this](std::string text, int) {
      std::lock_guard held(logMutex);
      log.push_back(std::move(text));
    };
    context.zip = {.folder = varnu::test::BinDir() + "/bin/000_misc"};
    context.serviceUrl = service.Url();
    context.polling.sleep = [this](int ms) { elapsedMs += ms; };
    context.polling.clockSeconds = [this] { return elapsedMs / 1000; };
    if (!local)
      context.isLocal = [this] {
        if (gate) gate->Pass();
        return false;
      };
    return context;
  }

  ComputeRequestEngine& Engine() {
    if (!engine) {
      ComputeEngineLinks links;
      links.mainWindow = mainWindow.handle;
      links.context = [this](std::int32_t) { return Context(); };
      links.bringLogToFront = [this] { ++fronts; };
      // As in the program, failures are handled on the main thread, which may be waiting on
      // the engine.
      links.orbitFailed = [this](const ComputeRequest& request) {
        EXPECT_FALSE(engine->Busy());
        platform::RunOnMainThread([&] { failed.push_back(request.observationFile); });
      };
      links.ephemerisWindow = [this](std::int32_t kind) {
        return kind == kTargetImageSet ? imageManager.handle : platform::WindowHandle{};
      };
      links.ephemerisFailed = [this] {
        EXPECT_FALSE(engine->Busy());
        platform::RunOnMainThread([this] { ++ephemerisFailures; });
      };
      engine = std::make_unique<ComputeRequestEngine>(std::move(links));
    }
    return *engine;
  }

  std::unique_ptr<ComputeRequest> Orbit(platform::WindowHandle owner) const {
    auto request = std::make_unique<ComputeRequest>();
    request->owner = owner;
    request->observationFile = observations.string();
    return request;
  }

  void SetResult(const varnu::test::ResultFileParts& parts) {
    ASSERT_TRUE(service.SetResultFile(ResultFileBytes(parts), data.path(), Context().zip));
  }

  bool Logged(std::string_view text) {
    std::lock_guard held(logMutex);
    return std::find(log.begin(), log.end(), text) != log.end();
  }
  std::size_t CountLogged(std::string_view text) {
    std::lock_guard held(logMutex);
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), text));
  }

  // The one 32839 a window got, with its request.
  std::shared_ptr<ComputeRequest> OrbitMessage(Receiver& window) {
    const auto got = window.Received();
    if (got.size() != 1) return nullptr;
    if (got[0].id != MSG_ONLINE_REQUEST_RESULT || got[0].wParam != 400) return nullptr;
    return std::static_pointer_cast<ComputeRequest>(got[0].data);
  }

  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  FakeComputeService service;
  Observatory observatory;
  fs::path observations = data.path() / "submit_findorb.txt";
  Receiver mainWindow, owner, imageManager;
  std::mutex logMutex;
  std::vector<std::string> log;
  std::int64_t elapsedMs = 0;
  int fronts = 0;
  int ephemerisFailures = 0;
  std::vector<std::string> failed;  // the observation files of failed orbit runs
  bool local = false;
  Gate* gate = nullptr;
  std::unique_ptr<ComputeRequestEngine> engine;
};

TEST_F(ComputeRequestEngineTest, SecondRequestIsRefusedWhileOneRuns) {
  Gate hold;
  gate = &hold;
  SetResult({.blocks = {OrbitBlock(400, "K24A01A", 3, 2460320.0)}});
  ASSERT_TRUE(Engine().StartOnlineOrbitRequest(Orbit(owner.handle)));
  EXPECT_TRUE(Engine().Busy());
  EXPECT_FALSE(Engine().StartOnlineOrbitRequest(Orbit(owner.handle)));
  EXPECT_FALSE(Engine().StartOnlineRequestThreadEx(std::make_unique<TargetElements>()));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  for (const auto& box : boxes.boxes()) {
    EXPECT_EQ(box.text, kComputeBusyText);
    EXPECT_EQ(box.caption, "Error");
  }
  EXPECT_EQ(fronts, 1);
  hold.Open();
  Settle(Engine());
  EXPECT_FALSE(Engine().Busy());
  EXPECT_EQ(service.uploads.size(), 1u);
  EXPECT_TRUE(OrbitMessage(owner));

  // Once it has ended the next one is admitted.
  gate = nullptr;
  EXPECT_TRUE(Engine().StartOnlineOrbitRequest(Orbit(owner.handle)));
  Settle(Engine());
  EXPECT_EQ(owner.Received().size(), 2u);
}

TEST_F(ComputeRequestEngineTest, OnlineOrbitReachesItsOwnerOrTheMainWindow) {
  std::vector<unsigned char> tail;
  varnu::test::AppendTaggedFile(tail, kMpcFormatTag, "K24A01A line\n");
  varnu::test::AppendTaggedFile(tail, kElementsTag, "Orbital elements: K24A01A\n");
  SetResult({.blocks = {OrbitBlock(400, "K24A01A", 5, 2460320.0)}, .tail = tail});
  ASSERT_TRUE(Engine().StartOnlineOrbitRequest(Orbit(owner.handle)));
  Settle(Engine());
  const auto request = OrbitMessage(owner);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->sequenceNumber, 0);
  EXPECT_TRUE(mainWindow.Received().empty());
  for (const char* text : {"Uploading request...", "Upload OK.", "Checking for response...",
                           "CheckQueueStatus: Solving has now started.",
                           "Solution file downloaded OK", "Orbit file downloaded OK."})
    EXPECT_TRUE(Logged(text)) << text;
  ASSERT_EQ(service.uploads.size(), 1u);
  EXPECT_EQ(service.uploads[0].Field("req_type"), "400");

  OrbitResult orbit;
  ASSERT_TRUE(ProcessOrbitFile(orbit, {}));
  EXPECT_EQ(orbit.residuals.size(), 5u);
  EXPECT_EQ(TextOf(data.path() / "received_elements.txt"), "Orbital elements: K24A01A\n");

  // A recomputation without owner keeps the copy of the observation file.
  request->owner = {};
  request->toggles = {1, 0, 1};
  ASSERT_TRUE(Engine().StartOnlineOrbitRequest(std::make_unique<ComputeRequest>(*request)));
  Settle(Engine());
  const auto again = OrbitMessage(mainWindow);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->sequenceNumber, 0);
  EXPECT_FALSE(fs::exists(GetOpsPath("0001-observations.txt")));
}

// The online road's failures post nothing and free the engine.
TEST_F(ComputeRequestEngineTest, FailedOnlineRunsPostNothing) {
  struct Case {
    const char* name;
    std::deque<std::string> queue, done;
    std::vector<std::string> logged;
  };
  const std::vector<Case> cases = {
      {"no solution",
       {"0"},
       {"x NoSolution"},
       {"CheckSolveStatus: No solution found", "CheckSolveStatus failed."}},
      {"queue expiry",
       {"5"},
       {"done"},
       {"CheckQueueStatus: Local wait time expired; no solution", "CheckQueueStatus failed."}},
      {"solve expiry",
       {"0"},
       {"404"},
       {"CheckSolveStatus: Local wait time expired; no solution", "CheckSolveStatus failed."}},
  };
  SetResult({.blocks = {OrbitBlock(400, "K24A01A", 3, 2460320.0)}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.queue = c.queue;
    service.done = c.done;
    log.clear();
    elapsedMs = 0;
    ASSERT_TRUE(Engine().StartOnlineOrbitRequest(Orbit(owner.handle)));
    Settle(Engine());
    EXPECT_FALSE(Engine().Busy());
    for (const std::string& text : c.logged) EXPECT_TRUE(Logged(text)) << text;
    EXPECT_FALSE(Logged("Orbit file downloaded OK."));
    EXPECT_TRUE(owner.Received().empty());
    EXPECT_TRUE(mainWindow.Received().empty());
    EXPECT_EQ(failed, std::vector<std::string>{observations.string()});
    failed.clear();
  }
  // The queue expired after polls at 0.5 s, 2.5 s, ... 30.5 s.
  log.clear();
  elapsedMs = 0;
  service.queue = {"5"};
  ASSERT_TRUE(Engine().StartOnlineOrbitRequest(Orbit(owner.handle)));
  Settle(Engine());
  EXPECT_EQ(CountLogged("Waiting on 5 request(s) to complete..."), 16u);
}

TEST_F(ComputeRequestEngineTest, LocalOrbitThroughTheProgramStandin) {
  local = true;
  varnu::test::TempDir program;
  const fs::path exe = varnu::test::InstallFindOrbStandin(program.path(), "fo_modified", 131075);
  std::ofstream(program.path() / "standin_compute.txt")
      << "block 0 orbit.bin\nmpc_fmt mpc.txt\nelements elements.txt\n";
  varnu::test::WriteFileBytes(program.path() / "orbit.bin",
                              OrbitBlock(400, "K24A01A", 7, 2460320.0));
  std::ofstream(program.path() / "mpc.txt") << "K24A01A line\n";
  std::ofstream(program.path() / "elements.txt") << "Orbital elements: K24A01A\n";
  ASSERT_TRUE(SaveFindOrbConfig({.localPath = exe.string(), .mode = kFindOrbLocal}));
  ASSERT_TRUE(IsFindOrbLocal());

  auto request = Orbit(owner.handle);
  request->toggles = {1, 0, 1};
  ASSERT_TRUE(Engine().StartOnlineOrbitRequest(std::move(request)));
  Settle(Engine());
  ASSERT_TRUE(OrbitMessage(owner));
  EXPECT_TRUE(service.uploads.empty());
  EXPECT_TRUE(failed.empty());
  EXPECT_TRUE(Logged("Starting computation..."));
  EXPECT_TRUE(Logged("Computation completed."));
  EXPECT_EQ(TextOf(GetOpsPath("standin_request.txt")), "400 0 1\nobservations 3\ntoggles 1 0 1\n");
  OrbitResult orbit;
  ASSERT_TRUE(ProcessOrbitFile(orbit, {}));
  EXPECT_EQ(orbit.residuals.size(), 7u);
  EXPECT_EQ(TextOf(data.path() / "received_mpc_fmt.txt"), "K24A01A line\n");

  ASSERT_TRUE(SaveFindOrbConfig({.localPath = exe.string(), .mode = kFindOrbOnline}));
  EXPECT_FALSE(IsFindOrbLocal());
}

// The program ends while the local orbit program hangs: the engine stops it, its helper with it,
// long before the time limit.
TEST_F(ComputeRequestEngineTest, ALocalRunThatHangsIsStoppedWhenTheEngineGoes) {
  local = true;
  varnu::test::TempDir program;
  const fs::path exe = varnu::test::InstallFindOrbStandin(program.path(), "fo_modified", 131075);
  std::ofstream(program.path() / "standin_hang");
  std::ofstream(data.path() / kFindOrbSettingsFile) << "local_run_limit_minutes=30\n";
  ASSERT_TRUE(SaveFindOrbConfig({.localPath = exe.string(), .mode = kFindOrbLocal}));
  ComputeEngineLinks links;
  links.mainWindow = mainWindow.handle;
  links.context = [this](std::int32_t) { return Context(); };
  auto running = std::make_unique<ComputeRequestEngine>(std::move(links));
  ASSERT_TRUE(running->StartOnlineOrbitRequest(Orbit(owner.handle)));
  const std::vector<int> pids = varnu::test::WaitForHangingStandin(program.path());
  ASSERT_EQ(pids.size(), 2u);

  const auto ending = std::chrono::steady_clock::now();
  running.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - ending, std::chrono::minutes(10));
  for (int pid : pids) EXPECT_TRUE(varnu::test::ProcessEnded(pid)) << pid;
  EXPECT_TRUE(Logged("Computation cancelled."));
  EXPECT_FALSE(Logged("Computation completed."));
}

TEST_F(ComputeRequestEngineTest, EphemerisResultGoesToTheWindowOfItsKind) {
  const std::vector<unsigned char> block = {0xff, 0xff, 0x01, 0x00, 0x64, 0x00, 0x00, 0x00};
  struct Case {
    std::int32_t requestKind, resultKind;
    bool posted;
  };
  for (const Case c :
       {Case{kTargetImageSet, kTargetImageSet, true}, Case{kTargetImageSet, kTargetViewer, false},
        Case{kTargetPlanner, kTargetPlanner, false}}) {
    SCOPED_TRACE(c.resultKind);
    imageManager.messages.clear();
    ephemerisFailures = 0;
    SetResult({.kind = c.resultKind, .blocks = {block}});
    auto target = std::make_unique<TargetElements>();
    target->kind = c.requestKind;
    target->orbit.name = "[K24A01A][][]";
    target->start = 1.7e9;
    target->stop = 1.7e9 + 3600;
    target->step = 10;
    ASSERT_TRUE(Engine().StartOnlineRequestThreadEx(std::move(target)));
    Settle(Engine());
    EXPECT_FALSE(Engine().Busy());
    const auto got = imageManager.Received();
    ASSERT_EQ(got.size(), c.posted ? 1u : 0u);
    // A result no open window takes is a failure for whoever waits on it.
    EXPECT_EQ(ephemerisFailures, c.posted ? 0 : 1);
    if (c.posted) {
      EXPECT_EQ(got[0].id, MSG_ONLINE_EPHEMERIS_RESULT);
      EXPECT_EQ(got[0].wParam, 0u);
      EXPECT_EQ(got[0].lParam, 0);
    }
  }
  ASSERT_EQ(service.uploads.size(), 3u);
  EXPECT_EQ(service.uploads[0].Field("req_type"), "100");
  // Two image times 10 minutes apart and a grid of 11 times 60 s apart.
  EXPECT_EQ(service.uploads[0].Field("num_jd"), "13");
}

TEST_F(ComputeRequestEngineTest, PackageFailuresEndTheRun) {
  // No observatory: the box, no upload and no message.
  observatory = {};
  ComputeRunContext context = Context();
  context.observatory.reset();
  ComputeRequest request = *Orbit(owner.handle);
  ObservationCopyCounter counter;
  EXPECT_FALSE(RunOrbitRequest(request, counter, context));
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text,
            "Please specify Observatory information\r\nSettings->Observatory");
  EXPECT_TRUE(service.uploads.empty());

  TargetElements target;
  target.kind = kTargetViewer;  // no viewer times
  EXPECT_FALSE(RunTargetRequest(target, Context()));
  EXPECT_TRUE(Logged("Failed to create request file for single known ephemeris"));
  EXPECT_TRUE(service.uploads.empty());
}

}  // namespace
