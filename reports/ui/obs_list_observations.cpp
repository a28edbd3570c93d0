// The list's commands on its observations as a whole: duplicate pairs, single observations,
// the links of the object linker, and the export into an object repository.
#include <optional>

#include "orbits/object_repositories.h"
#include "orbits/ui/object_repositories_dlg.h"
#include "platform/message_box.h"
#include "reports/active_observatory.h"
#include "reports/camera_timing.h"
#include "reports/duplicate_observations.h"
#include "reports/list_link_matching.h"
#include "reports/repository_export.h"
#include "reports/ui/identify_duplicates_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "shell/observatory_in_force.h"

using namespace platform::ui;

namespace {

constexpr const char* kNoLinkResults =
    "No link results available.\r\nYou may generate links by going to Tools->Identify Linkages";

}  // namespace

// With no active observatory the result is a default-built ObservationTiming, so callers need no
// separate case for it.
ObservationTiming CObsListADESDlg::ActiveTiming() const {
  Observatory active;
  return shell::GetActiveObservatory(active) ? ToObservationTiming(active.timing)
                                             : ObservationTiming{};
}

bool CObsListADESDlg::StackedSet() const {
  return source_.context && source_.context().stackedSet;
}

// A dialog that is still a window is kept and only gets fresh pairs, unless reopen asks for a new
// one. The dialog must exist before the search, because FindDuplicatePairs takes its limits from
// it.
void CObsListADESDlg::IdentifyDuplicates(bool reopen) {
  if (reopen || !duplicates_ || !duplicates_->IsWindow()) {
    // Destroys the old dialog first; the assignment alone would build the new one while the old
    // still exists.
    duplicates_.reset();
    duplicates_ = std::make_unique<CIdentifyDuplicatesDlg>(this, this);
    if (!duplicates_->Create()) {
      duplicates_.reset();
      return;
    }
    duplicates_->ShowWindow(SW_SHOW);
  }
  duplicates_->ShowPairs(records_, FindDuplicatePairs(records_, duplicates_->Limits()),
                         ActiveTiming(), StackedSet());
}

void CObsListADESDlg::OnIdentifySingleObs() {
  MarkSingleObservations(records_);
  for (int row = 0; row < listCtrl_.GetItemCount(); ++row) {
    const ObsRecord* record = RecordOfRow(row);
    // The last argument is the mask, so only the selection bit changes. A row without a record, or
    // whose record has mark 0, is deselected.
    listCtrl_.SetItemState(row, record && record->mark != 0 ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

// A missing callback and a callback without results both give nullopt, and the user has been told
// by then, so callers just return. A list that is present but empty is passed on without a
// message.
std::optional<ObsLineList> CObsListADESDlg::LinkObservations() {
  std::optional<ObsLineList> lines =
      source_.linkObservations ? source_.linkObservations() : std::nullopt;
  if (!lines) Ask(kNoLinkResults, "Error", platform::MB_OK);
  return lines;
}

void CObsListADESDlg::OnApplyConfirmedLinks() {
  const std::optional<ObsLineList> lines = LinkObservations();
  if (!lines) return;
  const ObservationTiming timing = ActiveTiming();
  const bool stacked = StackedSet();
  // Timing and stacked flag are read once before the pass, so the same settings apply to every
  // record it measures.
  ApplyConfirmedLinks(records_, *lines, [&](const ObsRecord& r) {
    return ComputeObservationMidTime(r.timeFirst, r.timeLast, r.exposureFirst, r.exposureLast,
                                     timing, stacked, timing);
  });
  RefillList();
}

void CObsListADESDlg::OnRemoveUnconfirmed() {
  const std::optional<ObsLineList> lines = LinkObservations();
  if (!lines) return;
  const ObservationTiming timing = ActiveTiming();
  const bool stacked = StackedSet();
  RemoveUnconfirmed(records_, *lines, [&](const ObsRecord& r) {
    return ComputeObservationMidTime(r.timeFirst, r.timeLast, r.exposureFirst, r.exposureLast,
                                     timing, stacked, timing);
  });
  RefillList();
}

void CObsListADESDlg::OnExportToRepository() {
  std::string folder;
  {
    CObjectRepositoriesDlg repositories(this);
    repositories.SetPickerMode(CObjectRepositoriesDlg::kChooseRepositories);
    ++modalDepth_;
    const int answer = repositories.DoModal();
    --modalDepth_;
    if (answer != IDOK || repositories.Selection().empty()) return;
    // Only the first selected repository is used. Its path is copied out because the dialog ends
    // with this block, before the overwrite question.
    folder = repositories.Selection().front().path;
  }
  bool append = true;
  if (CountTxtFiles(folder) > 0) {
    const int answer = Ask("Overwrite existing observations?\r\n", "Existing Observations",
                           platform::MB_YESNOCANCEL);
    if (answer == platform::IDCANCEL) return;
    // Yes gives append = false and No gives append = true; Cancel has already returned. If
    // CountTxtFiles gives 0, nothing is asked and append stays true.
    append = answer != platform::IDYES;
  }
  ExportToRepository(folder, append);
}

void CObsListADESDlg::ExportToRepository(std::string_view folder, bool append) {
  if (!source_.context) return;
  const AdesReportContext context = source_.context();
  // The leading :: selects the free function; the bare name would find this member instead.
  const RepositoryExportResult result =
      ::ExportToRepository(records_, folder, append, ReportInputs(context));
  if (result.failure) return ShowFailure(result.failure->text, result.failure->caption);
  if (!source_.progressLog) return;
  for (const std::string& field : result.skipped)
    source_.progressLog("Export to repository: skipped '" + field +
                        "' (no plain file name or not writable)");
}
