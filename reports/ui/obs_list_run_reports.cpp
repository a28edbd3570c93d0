// The list window's part in unattended runs: each finished track's observations as an .obs
// file in the run's output folder, and the run's 80-column reports at its end.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/printf_text.h"
#include "reports/obs_record_list.h"
#include "reports/ui/obs_list_ades_dlg.h"

namespace {

constexpr int kFailedRunExitCode = 1;

struct RunReportFile {
  int kind;
  const char* name;  // before "-cm" and the extension
};

constexpr RunReportFile kRunReports[] = {{kMpcReportAll, "generated_obs_all"},
                                         {kMpcReportKnown, "generated_obs_only_known"},
                                         {kMpcReportUnknown, "generated_obs_only_unknown"}};

std::string RunFile(const ObsListRunContext& run, std::string_view name) {
  return run.outputFolder + "/" + std::string(name) + (run.crossMatchNames ? "-cm" : "") + ".txt";
}

// By trkSub as unsigned bytes, then by the first image's time; equal records keep their order.
void SortByTrkSubAndTime(ObsRecordList& list) {
  std::stable_sort(list.begin(), list.end(), [](const ObsRecord& a, const ObsRecord& b) {
    const int order = std::strncmp(a.trkSub, b.trkSub, kObsTextBytes);
    return order != 0 ? order < 0 : a.timeFirst < b.timeFirst;
  });
}

}  // namespace

std::optional<ObsListRunContext> CObsListADESDlg::FilingRun() const {
  if (!source_.run) return std::nullopt;
  ObsListRunContext run = source_.run();
  if (!run.autoRunWindow) return std::nullopt;
  if (!run.crossMatchNames && !run.autoRunActive && !run.scriptRunActive) return std::nullopt;
  return run;
}

void CObsListADESDlg::FailRun(std::string_view failure, std::string_view pathLine) {
  const auto& tell = source_.runFailure ? source_.runFailure : source_.showInfo;
  if (tell) {
    tell(failure);
    tell(pathLine);
  }
  // A script hears of the failure from its step; its own end ends the program.
  const std::optional<ObsListRunContext> run = FilingRun();
  const bool scriptOnly =
      run && run->scriptRunActive && !run->autoRunActive && !run->crossMatchNames;
  if (source_.endProgram && !scriptOnly) source_.endProgram(kFailedRunExitCode);
}

void CObsListADESDlg::HandleMsgObsListADESSave(int track) {
  const std::optional<ObsListRunContext> run = FilingRun();
  if (!run) return;
  const std::string folder =
      PrintfText(run->crossMatchNames ? "%s/tracks-cm/t%05i" : "%s/tracks/t%05i",
                 run->outputFolder.c_str(), track);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string path = folder + "/observations.obs";
  if (SaveObsFile(path)) return;
  FailRun(PrintfText("HandleMsgObsListADESSave: Failed to save observations for track %i", track),
          PrintfText("HandleMsgObsListADESSave: Path='%s'", path.c_str()));
}

void CObsListADESDlg::HandleMsgObsListADESGenReport() {
  const std::optional<ObsListRunContext> run = FilingRun();
  if (!run) return;
  Reset(false);
  SortByTrkSubAndTime(runRecords_);
  records_ = std::move(runRecords_);
  WriteRunReports(*run);
  Reset(false);
  runRecords_.clear();
}

void CObsListADESDlg::WriteRunReports(const ObsListRunContext& run) {
  for (const RunReportFile& report : kRunReports) {
    const std::string path = RunFile(run, report.name);
    if (!WriteMpc1992ReportFile(report.kind, path, true)) continue;
    FailRun("HandleMsgObsListADESGenReport: Failed to generate report file",
            PrintfText("HandleMsgObsListADESGenReport: Path='%s'", path.c_str()));
    return;
  }
  if (!run.crossMatchNames)
    WriteMpc1992ReportFile(kMpcReportKnown,
                           run.outputFolder + "/generated_obs_only_known_with_designations.txt",
                           false);
}
