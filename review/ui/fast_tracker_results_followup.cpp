// "Fast Follow-up" of the results window's list: the first marked track that can be measured
// becomes observations in the ADES list, its first and last observation an IOD report and an
// initial element set.
#include "foundation/printf_text.h"
#include "platform/messages.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/fast_track_designations.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "shell/runs/observation_job_start.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr unsigned kMsgOpenObsList = 32803, kMsgVerifyTrack = 32809;
constexpr platform::LPARAM kAlsoRunList = 1, kKnownObject = 2;

}  // namespace

void CFastTrackerResultsDlg::OnFastFollowUp() {
  MarkSelectedTracks();
  std::unique_ptr<ObservationJob> job;
  int position = 0;
  for (FastTrackRecord& track : main_.fastTracks) {
    const int p = position++;
    if (track.SelectionMark == 0) continue;
    if (CreateFastTrackObservations(job, track, p)) break;
    ShowMessage(
        PrintfText("CreateObservations(1): Error creating observations for track index %i", p));
  }
}

CObsListADESDlg* CFastTrackerResultsDlg::FollowUpObsList() {
  if (!links_.obsList) return nullptr;
  if (CObsListADESDlg* list = links_.obsList()) return list;
  platform::SendMessage(main_.GetSafeHwnd(), platform::MakeMessage(kMsgOpenObsList));
  return links_.obsList();
}

bool CFastTrackerResultsDlg::FollowUpVerifyWindow() {
  if (!links_.verifyTrackExists) return false;
  if (links_.verifyTrackExists()) return true;
  platform::SendMessage(main_.GetSafeHwnd(), platform::MakeMessage(kMsgVerifyTrack, 0));
  return links_.verifyTrackExists();
}

bool CFastTrackerResultsDlg::CreateFastTrackObservations(std::unique_ptr<ObservationJob>& job,
                                                         FastTrackRecord& track, int position) {
  CObsListADESDlg* list = FollowUpObsList();
  if (!list) {
    ShowMessage("CreateObservations(1): Unable to instantiate ObsListADES dialog");
    return false;
  }
  if (!FollowUpVerifyWindow()) {
    ShowMessage("CreateObservations(2): Unable to instantiate VerifyTrack dialog");
    return false;
  }
  ObservationJobRequest request;
  request.fastTrack = &track;
  request.observations = track.HitCount;
  request.trkSub = PrintfText("C%05i", position);
  job = VerifyTrack::CreateObservationJob(main_, std::move(job), main_.FirstFrame(), request);
  // Nothing measured is no success: the next marked track is tried.
  if (!job || job->measure.results.empty()) return false;

  const std::size_t before = list->Records().size();
  SendFollowUpObservations(*job, track, *list);
  ObsRecordList& results = job->measure.results;
  if (results.size() > 2) results.erase(results.begin() + 1, results.end() - 1);
  list->WriteIodReport(results);
  if (links_.generateTle) links_.generateTle(true, true);
  ResetFollowUpList(*list, before);
  results.clear();
  return true;
}

void CFastTrackerResultsDlg::SendFollowUpObservations(ObservationJob& job,
                                                      const FastTrackRecord& track,
                                                      CObsListADESDlg& list) {
  const bool matched = track.IsMatched();
  for (ObsRecord& record : job.measure.results) {
    if (matched) review::GetMatchAdesDesignations(track, record);
    platform::SendMessage(
        list.GetSafeHwnd(),
        platform::MakeMessage(MSG_OBS_LIST_ADD, reinterpret_cast<platform::WPARAM>(&record),
                              kAlsoRunList | (matched ? kKnownObject : 0)));
  }
}

void CFastTrackerResultsDlg::ResetFollowUpList(CObsListADESDlg& list, std::size_t before) {
  if (before == 0) {
    platform::SendMessage(list.GetSafeHwnd(), platform::MakeMessage(MSG_OBS_LIST_RESET));
    return;
  }
  ObsRecordList& records = list.Records();
  if (records.size() > before)
    records.erase(records.begin() + std::ptrdiff_t(before), records.end());
}
