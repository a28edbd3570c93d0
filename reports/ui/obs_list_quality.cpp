// The list's quality analysis: object by object its observations and the published ones go to
// the orbit program's residual run, and the residuals are appended to qa_resids.txt.
#include <cmath>
#include <fstream>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/time_conversions.h"
#include "foundation/ui/progress_residuals_dlg.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_handoffs.h"
#include "platform/message_box.h"
#include "reports/camera_timing.h"
#include "reports/existing_observations.h"
#include "reports/quality_residuals.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/identify_duplicates_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "reports/ui/quality_analysis_state.h"

namespace {

constexpr const char* kSelectedObsFile = "/obs_selected_mpc1992.txt";

std::string QaResidualsPath() {
  return DataFolderFile("/" + std::string(kQaResidualsFileName));
}

// Rounds the mid-time down to a whole number, so 1000.9 becomes 1000. The cast alone would round
// negative times up towards zero.
std::int64_t MidTime(const ObsRecord& r, const Observatory& observatory, bool stackedSet) {
  const ObservationTiming timing = ToObservationTiming(observatory.timing);
  return static_cast<std::int64_t>(std::floor(ComputeObservationMidTime(
      r.timeFirst, r.timeLast, r.exposureFirst, r.exposureLast, timing, stackedSet, timing)));
}

}  // namespace

// Defined here because destroying the objects behind duplicates_ and quality_ needs their complete
// types, and this file includes both headers.
CObsListADESDlg::~CObsListADESDlg() = default;

void CObsListADESDlg::OnQualityAnalysis() {
  FindOrbConfig config;
  // This first load passes no message, so that the online mode can be told apart and get its own
  // text before the second load asks for the path.
  LoadFindOrbConfig(config, nullptr, false);
  if (config.mode == kFindOrbOnline) {
    Ask("This features requires a local Find_Orb binary to be installed.\r\nGo to "
        "Settings->Find_Orb",
        "Error", platform::MB_OK);
    return;
  }
  if (!LoadFindOrbConfig(config, "Please specify path to Find_Orb executable in Settings->Find_Orb",
                         true))
    return;
  if (Ask("Quality Analysis will identify the residuals of each observation\r\nThis process may "
          "take awhile -- proceed?",
          "Info", platform::MB_YESNO) != platform::IDYES)
    return;
  // An earlier quality run is waited for before quality_ is replaced, since its handlers work on
  // that state.
  if (CExistingObservations* queries =
          source_.existingObservations ? source_.existingObservations() : nullptr)
    queries->WaitQualityRun();
  quality_ = std::make_unique<QualityAnalysisState>();
  quality_->total = CountTrkSubGroups(records_);
  if (CProgressResidualsDlg* progress =
          source_.residualsProgress ? source_.residualsProgress(true) : nullptr)
    progress->ShowCount(quality_->finished - 1, quality_->total);  // "finished/total"
  // Empties the residuals file. Each object later appends to it, so without this the results of an
  // earlier analysis would stay in front. The temporary stream is closed again at the end of the
  // statement.
  std::ofstream(QaResidualsPath(), std::ios::binary | std::ios::trunc);
  AnalyzeNextObject();
}

// Starts the next object and returns true when no further one is to be started, which includes a
// failed start. An object is a stretch of adjacent records with equal trkSub. With A, A, B the
// first call takes records 0 to 1, sets next to 2 and returns false; the second takes record 2 and
// returns true.
bool CObsListADESDlg::AnalyzeNextObject() {
  if (!quality_ || quality_->done) return true;
  const std::size_t start = quality_->next;
  if (start >= records_.size()) {
    quality_->done = true;
    return true;
  }
  const std::string_view key = FieldText(records_[start].trkSub);
  std::size_t end = start;
  while (end < records_.size() && FieldText(records_[end].trkSub) == key) ++end;
  if (end < records_.size()) {
    if (!AnalyzeQuality(start, end, false)) return true;
    quality_->next = end;
    return false;
  }
  // Set before the last object starts, so that NextQualityStep closes the analysis once that
  // object's residuals are in.
  quality_->done = true;
  AnalyzeQuality(start, end, true);
  return true;
}

void CObsListADESDlg::QualityLog(std::string_view text) {
  if (source_.progressLog) source_.progressLog(text);
}

// Takes the records from first up to, but not including, end. True means only that the query has
// started; the work continues in OnQualityQueried. The last flag merely decides whether invalid
// catalog settings are logged or shown to the user.
bool CObsListADESDlg::AnalyzeQuality(std::size_t first, std::size_t end, bool last) {
  const AdesReportContext context = source_.context ? source_.context() : AdesReportContext{};
  if (!context.catalogSettingsValid) {
    if (last)
      QualityLog("AnalyzeQuality(0): Star catalog settings not initialized.");
    else if (source_.showInfo)
      source_.showInfo(
          "Star catalog settings need to be updated\r\nPlease go to Settings->Star "
          "Catalog");
    return false;
  }
  CExistingObservations* queries =
      source_.existingObservations ? source_.existingObservations() : nullptr;
  if (first >= end) return QualityLog("AnalyzeQuality(1): Obs list size < 1"), false;
  if (!queries)
    return QualityLog("AnalyzeQuality(2): Could not get existing observations object"), false;
  // Kept in a member because StartResidualRun reads the file after the query has been answered.
  selectedObsPath_ = DataFolderFile(kSelectedObsFile);
  if (!context.observatory)
    return QualityLog(
               "AnalyzeQuality(4): Please specify Observatory information "
               "(Settings->Observatory)"),
           false;
  const Observatory& observatory = *context.observatory;
  const bool applying = ApplyingForCode(observatory);
  // Code and status are switched together. AppendObjectResiduals makes the same choice of code, so
  // the span carries the station under which these lines were written.
  const std::string station = applying ? "247" : observatory.mpcCode;
  const int stationMode = applying ? kObsStatusRoving : observatory.status;
  std::string text;
  for (std::size_t k = first; k < end; ++k)
    WriteObsRecordMpc1992Line(text, records_[k], nullptr, station, stationMode, observatory,
                              context.persons, context.stackedSet);
  if (WriteWholeFile(selectedObsPath_, text, "AnalyzeQuality(3)"))
    return QualityLog("AnalyzeQuality(3): Could not open file for writing"), false;
  // Filled in before StartQuery, because the handlers that follow the answer read these fields.
  // Here last is inclusive; first < end was checked above, so end - 1 cannot wrap.
  quality_->first = first;
  quality_->last = end - 1;
  quality_->trkSub = std::string(FieldText(records_[first].trkSub));
  queries->StartQuery(QualityQueryName(records_[first]), GetSafeHwnd(), kQualityQueryTag, false,
                      false);
  return true;
}

// An object whose download fails or whose residual run does not start is passed over and the next
// step follows at once. Otherwise OnResidualRunDone takes the chain further.
void CObsListADESDlg::OnQualityQueried(bool downloaded) {
  if (!quality_) return;
  if (!downloaded || !StartResidualRun()) NextQualityStep();
}

bool CObsListADESDlg::StartResidualRun() {
  CExistingObservationsDlg* form = source_.textForm ? source_.textForm() : nullptr;
  CExistingObservations* queries =
      source_.existingObservations ? source_.existingObservations() : nullptr;
  if (!form || !queries) return false;
  form->ShowQueryResponse(kQualityQueryTag);
  form->InsertFileText(selectedObsPath_);
  const QualityAnalysisState& q = *quality_;
  const auto mid = [this](std::size_t k) {
    return (records_[k].timeFirst + records_[k].timeLast) / 2;
  };
  // The reference time is the mean of the first and last observations' midpoints: spans 100 to 120
  // and 200 to 220 give 110 and 210, hence 160. It is 0.0 if the list has become too short for the
  // stored index.
  const double reference = q.last < records_.size() ? (mid(q.first) + mid(q.last)) / 2 : 0.0;
  return form->StartQualityAnalysis(q.trkSub, GetSafeHwnd(), reference, *queries);
}

void CObsListADESDlg::OnResidualRunDone() {
  if (!quality_) return;
  CExistingObservations* queries =
      source_.existingObservations ? source_.existingObservations() : nullptr;
  // The job's residuals are read below, so the run is waited for first.
  if (queries) queries->WaitQualityRun();
  CProgressResidualsDlg* progress =
      source_.residualsProgress ? source_.residualsProgress(true) : nullptr;
  ++quality_->finished;
  if (progress) progress->ShowCount(quality_->finished - 1, quality_->total);  // "finished/total"
  if (!queries) return;
  AppendObjectResiduals(queries->QualityJob().residuals);
  // Cancelling takes effect between objects: the residuals just finished are already in the file,
  // and the results are opened with what there is. Not calling NextQualityStep is what ends the
  // chain.
  if (progress && progress->IsCancelled()) {
    source_.residualsProgress(false);
    if (source_.openQualityAnalysis) source_.openQualityAnalysis();
    return;
  }
  NextQualityStep();
}

void CObsListADESDlg::AppendObjectResiduals(const std::vector<ResidualEntry>& residuals) {
  const AdesReportContext context = source_.context ? source_.context() : AdesReportContext{};
  // Checking last is enough, as first is never greater. The records are looked up again by index,
  // and the list may have become shorter since the query started.
  if (!context.observatory || quality_->last >= records_.size()) return;
  const Observatory& observatory = *context.observatory;
  ObjectSpan span;
  span.first = MidTime(records_[quality_->first], observatory, context.stackedSet);
  span.last = MidTime(records_[quality_->last], observatory, context.stackedSet);
  span.stationCode = ApplyingForCode(observatory) ? "247" : observatory.mpcCode;
  AppendQualityResiduals(QaResidualsPath(), residuals, span, quality_->trkSub);
}

// With done set, this finishes the analysis: colours on, progress closed, results opened.
// Otherwise it starts another object; if that call returns true, done makes the following step the
// finishing one.
void CObsListADESDlg::NextQualityStep() {
  if (!quality_) return;
  if (quality_->done) {
    SetQualityColours(true);
    if (source_.residualsProgress) source_.residualsProgress(false);
    if (source_.openQualityAnalysis) source_.openQualityAnalysis();
    return;
  }
  if (AnalyzeNextObject()) quality_->done = true;
}
