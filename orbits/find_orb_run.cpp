#include "orbits/find_orb_run.h"

#include "foundation/paths.h"
#include "orbits/find_orb_config.h"

FindOrbRunResult RunFindOrb(const FindOrbRun& run) {
  platform::ProcessOptions options;
  options.workingFolder = run.folder;
  options.extraEnvironment = run.environment;
  options.stdoutTarget.kind = platform::OutputKind::kCapture;
  const platform::ProcessResult p =
      platform::RunProcess(run.executable, run.args, options, run.limitMs);
  FindOrbRunResult result;
  result.started = p.started;
  result.error = p.error;
  result.overran = p.timedOut;
  result.exitCode = p.timedOut ? 1 : p.exitCode;
  if (!p.timedOut) result.output = p.output;
  return result;
}

FindOrbRunResult StartFindOrb(const FindOrbRun& run) {
  platform::ProcessOptions options;
  options.workingFolder = run.folder;
  options.extraEnvironment = run.environment;
  platform::Process process = platform::Process::Start(run.executable, run.args, options);
  FindOrbRunResult result;
  result.started = process.started();
  result.error = process.error();
  if (result.started) process.Detach();
  return result;
}

namespace {

struct TaskLine {
  FindOrbTask task;
  int legacyCode;  // "zobs.txt %i"; 0: zobs.txt alone
  int localCode;   // "%i 0 1" and the folder; 0: as legacy
  int limitMs;
};

constexpr TaskLine kTasks[] = {
    {FindOrbTask::kVersionQuery, 100, 500, kFindOrbVersionLimitMs},
    {FindOrbTask::kElements, 102, 400, kFindOrbElementsLimitMs},
    {FindOrbTask::kResiduals, 102, 600, kFindOrbResidualsLimitMs},
    {FindOrbTask::kPositions, 105, 0, kFindOrbPositionsLimitMs},
    {FindOrbTask::kViewerEphemeris, 106, 0, kFindOrbPositionsLimitMs},
    {FindOrbTask::kInteractive, 0, 0, platform::kNoTimeout},
};

}  // namespace

FindOrbRun MakeFindOrbRun(FindOrbTask task, int mode, std::string_view executable,
                          std::string_view folder) {
  FindOrbRun run;
  run.folder = std::string(folder);
  run.executable = run.folder + "/" + GetFileNamePart(executable);
  for (const TaskLine& line : kTasks) {
    if (line.task != task) continue;
    run.limitMs = line.limitMs;
    if (mode == kFindOrbLocal && line.localCode != 0) {
      run.args = {std::to_string(line.localCode), "0", "1"};
      run.args.push_back(task == FindOrbTask::kVersionQuery ? "V" : run.folder);
    } else {
      run.args = {"zobs.txt"};
      if (line.legacyCode != 0) run.args.push_back(std::to_string(line.legacyCode));
    }
  }
  return run;
}

FindOrbRun MakeComputeRequestRun(std::string_view executable, int kind, int index, int count,
                                 std::string_view workFolder) {
  FindOrbRun run;
  run.executable = std::string(executable);
  run.folder = GetDirectoryPart(executable);
  run.args = {std::to_string(kind), std::to_string(index), std::to_string(count),
              std::string(workFolder)};
  return run;
}
