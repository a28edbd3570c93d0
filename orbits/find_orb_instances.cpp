#include "orbits/find_orb_instances.h"

#include <chrono>
#include <future>
#include <thread>

#include "foundation/printf_text.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_sandbox.h"
#include "orbits/position_exchange_files.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace {

constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kFailurePause = std::chrono::milliseconds(400);
constexpr const char* kNoExecutable =
    "Please specify path to Find_Orb executable in Settings->Find_Orb";

FindOrbInstanceOutcome Failed() {
  std::this_thread::sleep_for(kFailurePause);
  return FindOrbInstanceOutcome::kFailed;
}

}  // namespace

FindOrbInstanceOutcome RunFindOrbInstance(const FindOrbInstanceJob& job, const CancelPoll& cancel) {
  const FindOrbRun run = MakeFindOrbRun(FindOrbTask::kPositions, kFindOrbLegacy, job.executable,
                                        GetFindOrbSandboxFolder(kFirstPositionSandbox + job.index));
  platform::ProcessOptions options;
  options.workingFolder = run.folder;
  platform::Process process = platform::Process::Start(run.executable, run.args, options);
  if (!process.started()) return Failed();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(job.limitMs);
  while (!process.Wait(static_cast<int>(kPoll.count()))) {
    const bool cancelled = cancel && cancel();
    if (!cancelled && std::chrono::steady_clock::now() <= deadline) continue;
    process.Kill();
    process.Wait();
    std::this_thread::sleep_for(kFailurePause);
    return cancelled ? FindOrbInstanceOutcome::kCancelled : FindOrbInstanceOutcome::kTimedOut;
  }
  return process.exitCode() == 0 ? FindOrbInstanceOutcome::kSucceeded : Failed();
}

std::vector<FindOrbInstanceOutcome> RunFindOrbInstances(std::string_view executable, int count,
                                                        int limitMs, const CancelPoll& cancel,
                                                        const PositionStatus& status) {
  std::vector<std::future<FindOrbInstanceOutcome>> runs;
  for (int i = 0; i < count; ++i) {
    const FindOrbInstanceJob job{std::string(executable), limitMs, count, i};
    runs.push_back(
        std::async(std::launch::async, [job, &cancel] { return RunFindOrbInstance(job, cancel); }));
  }
  for (;;) {
    int ended = 0;
    for (const auto& run : runs)
      ended += run.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (ended == count) break;
    if (status)
      status(count == 1 ? std::string("Waiting on results...")
                        : PrintfText("%i/%i instances have returned...", ended, count),
             40);
    std::this_thread::sleep_for(kPoll);
  }
  if (status) status("All FindOrb instances have completed", 60);
  std::vector<FindOrbInstanceOutcome> outcomes;
  for (auto& run : runs) outcomes.push_back(run.get());
  return outcomes;
}

bool GetFindOrbExecutablePath(std::string& path) {
  FindOrbConfig config;
  // A missing record or an unusable executable has shown its own message.
  if (!LoadFindOrbConfig(config, kNoExecutable, true)) return false;
  path = config.legacyPath;
  if (!path.empty()) return true;
  platform::MessageBox({}, kNoExecutable, "Error");
  return false;
}
