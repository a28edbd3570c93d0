// The list window's part in unattended runs: each finished track's observations as an .obs
// file in the run's output folder, and the run's 80-column reports and its list of probable
// satellites at its end.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "reports/obs_record_list.h"
#include "reports/ui/obs_list_ades_dlg.h"

namespace {

constexpr int kFailedRunExitCode = 1;

struct RunReportFile {
  int kind;
  const char* name;  // before "-cm" and the extension
};

// WriteRunReports writes these in order and stops at the first failure, so a failure names the
// earliest file that could not be written.
constexpr RunReportFile kRunReports[] = {{kMpcReportAll, "generated_obs_all"},
                                         {kMpcReportKnown, "generated_obs_only_known"},
                                         {kMpcReportUnknown, "generated_obs_only_unknown"}};

constexpr std::string_view kNotClearedReport = "generated_obs_not_cleared";
constexpr std::string_view kProbableSatellites = "probable_satellites";

std::string RunFile(const ObsListRunContext& run, std::string_view name) {
  // With output folder /out, generated_obs_all becomes /out/generated_obs_all.txt, or
  // /out/generated_obs_all-cm.txt with crossMatchNames, so the two kinds of run do not overwrite
  // each other's files.
  return run.outputFolder + "/" + std::string(name) + (run.crossMatchNames ? "-cm" : "") + ".txt";
}

// By trkSub as unsigned bytes, then by the first image's time; equal records keep their order.
void SortByTrkSubAndTime(ObsRecordList& list) {
  std::stable_sort(list.begin(), list.end(), [](const ObsRecord& a, const ObsRecord& b) {
    // The comparison is by bytes and not by number, so "r10" comes before "r2".
    const int order = std::strncmp(a.trkSub, b.trkSub, kObsTextBytes);
    return order != 0 ? order < 0 : a.timeFirst < b.timeFirst;
  });
}

}  // namespace

// Gives the run's settings only if files are to be written: the automatic-run window is required,
// plus at least one of cross-match names, automatic run or script run. The callback is asked anew
// on each call, so a change of state counts from the next message on.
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
  // Only a script running by itself keeps the program alive. A script together with an automatic
  // run or cross-match names ends it, and so does a failure when FilingRun gives nothing.
  const bool scriptOnly =
      run && run->scriptRunActive && !run->autoRunActive && !run->crossMatchNames;
  if (source_.endProgram && !scriptOnly) source_.endProgram(kFailedRunExitCode);
}

void CObsListADESDlg::HandleMsgObsListADESSave(int track) {
  const std::optional<ObsListRunContext> run = FilingRun();
  if (!run) return;
  // Track 7 goes to tracks/t00007, or to tracks-cm/t00007 with crossMatchNames. Numbers above
  // 99999 simply get longer.
  const std::string folder =
      PrintfText(run->crossMatchNames ? "%s/tracks-cm/t%05i" : "%s/tracks/t%05i",
                 run->outputFolder.c_str(), track);
  std::error_code ignored;
  // The error can be ignored here: without the folder SaveObsFile fails, and that failure is
  // reported with the full path.
  std::filesystem::create_directories(folder, ignored);
  const std::string path = folder + "/observations.obs";
  if (SaveObsFile(path)) return;
  FailRun(PrintfText("HandleMsgObsListADESSave: Failed to save observations for track %i", track),
          PrintfText("HandleMsgObsListADESSave: Path='%s'", path.c_str()));
}

void CObsListADESDlg::HandleMsgObsListADESGenReport() {
  const std::optional<ObsListRunContext> run = FilingRun();
  if (!run) return;
  // The report writers work on records_, so the run's two lists pass through it one after the
  // other. Both are taken even if writing fails, which leaves them empty for the next run.
  TakeSortedRecords(runRecords_);
  const bool written = WriteRunReports(*run);
  // Only when there are such tracks: the file's presence says that some wait for a check.
  TakeSortedRecords(notClearedRecords_);
  const std::string notCleared = RunFile(*run, kNotClearedReport);
  if (records_.empty())
    RemoveEarlierRunFile(notCleared);
  else if (written)
    WriteRunReport(kMpcReportAll, notCleared);
  Reset(false);
}

void CObsListADESDlg::RemoveEarlierRunFile(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link at this path is left alone. A missing file
  // also returns here, and only an actual removal is logged.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)) ||
      !std::filesystem::remove(path, ec))
    return;
  if (source_.progressLog)
    source_.progressLog(PrintfText("Removed '%s' of an earlier run", path.c_str()));
}

void CObsListADESDlg::TakeSortedRecords(ObsRecordList& list) {
  Reset(false);
  SortByTrkSubAndTime(list);
  records_ = std::move(list);
  // A moved-from list has no guaranteed content, so it is emptied explicitly before the next run
  // adds to it.
  list.clear();
}

bool CObsListADESDlg::WriteRunReport(int kind, const std::string& path) {
  // WriteMpc1992ReportFile gives a value that tests true on failure, hence the negation for
  // success.
  if (!WriteMpc1992ReportFile(kind, path, true)) return true;
  FailRun("HandleMsgObsListADESGenReport: Failed to generate report file",
          PrintfText("HandleMsgObsListADESGenReport: Path='%s'", path.c_str()));
  return false;
}

bool CObsListADESDlg::WriteRunReports(const ObsListRunContext& run) {
  for (const RunReportFile& report : kRunReports)
    if (!WriteRunReport(report.kind, RunFile(run, report.name))) return false;
  // Runs with cross-match names get no report with designations.
  if (!run.crossMatchNames)
    WriteMpc1992ReportFile(kMpcReportKnown,
                           run.outputFolder + "/generated_obs_only_known_with_designations.txt",
                           false);
  return true;
}

void CObsListADESDlg::WriteProbableSatellites(std::span<ProbableSatelliteTrack> tracks) {
  const std::optional<ObsListRunContext> run = FilingRun();
  if (!run) return;
  const std::string path = RunFile(*run, kProbableSatellites);
  // Comes before the context check, so an outdated list is removed even when no report context is
  // available.
  if (tracks.empty()) return RemoveEarlierRunFile(path);
  if (!source_.context) return;
  const AdesReportContext context = source_.context();
  IodReportSettings settings;
  settings.Load();
  const std::string text = FormatProbableSatelliteReport(tracks, ReportInputs(context), settings);
  // The label passed in comes back as the failure text, which goes into the first of the two
  // failure lines.
  if (const auto failure = WriteWholeFile(path, text, "Could not open '" + path + "' for writing"))
    FailRun("WriteProbableSatellites: " + *failure,
            PrintfText("WriteProbableSatellites: Path='%s'", path.c_str()));
}
