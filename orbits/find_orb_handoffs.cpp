#include "orbits/find_orb_handoffs.h"

#include <filesystem>

#include "foundation/paths.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_run.h"
#include "platform/message_box.h"

namespace {

void ShowError(const std::string& text) {
  platform::MessageBox({}, text, "Error");
}

}  // namespace

bool CopyObsToFindOrbFolder(std::string_view folder, std::optional<std::string_view> source) {
  const std::string from = source ? std::string(*source) : DataFolderFile("/submit_findorb.txt");
  if (from.empty()) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(from, error)) return false;
  return CopyFileNarrow(from, std::string(folder) + "/zobs.txt", false);
}

bool ViewInFindOrb_Executable(std::string_view executable,
                              const std::vector<std::string>& environment) {
  const std::string folder = GetDirectoryPart(executable);
  if (!CopyObsToFindOrbFolder(folder)) {
    ShowError(
        "ViewInFindOrb_Executable(...):\r\nUnable to copy observations to FindOrb "
        "directory\r\nVerify FindOrb path in Settings->FindOrb");
    return false;
  }
  FindOrbRun run = MakeFindOrbRun(FindOrbTask::kInteractive, kFindOrbLegacy, executable, folder);
  run.environment = environment;
  const FindOrbRunResult started = StartFindOrb(run);
  if (!started.started) {
    ShowError("ViewInFindOrb_Executable(...):\r\nUnable to start '" + run.executable +
              "': " + started.error);
    return false;
  }
  return true;
}

void HandleQualityAnalysis(QualityAnalysisJob& job) {
  job.residuals.clear();
  const std::string folder = GetDirectoryPart(job.executable);
  const std::string residualFile = folder + "/" + std::string(kResidualFileName);
  // A file left by an earlier object must not be read as this one's.
  std::error_code error;
  std::filesystem::remove(residualFile, error);
  FindOrbRun run = MakeFindOrbRun(FindOrbTask::kResiduals, job.mode, job.executable, folder);
  run.limitMs = job.limitMs;
  const FindOrbRunResult result = RunFindOrb(run);
  if (!result.started) {
    ShowError("HandleQualityAnalysis(...):\r\nUnable to start '" + run.executable +
              "': " + result.error);
    return;
  }
  if (!result.OutputsReadable()) return;
  ReadResidualFile(residualFile, job.objectName, job.residuals);
}

void QualityAnalysisThreadBody(QualityAnalysisJob& job) {
  HandleQualityAnalysis(job);
  platform::PostMessage(job.notify, platform::MakeMessage(kMsgResidualRunDone, 0, 0));
}
