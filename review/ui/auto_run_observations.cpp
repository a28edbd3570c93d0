// The automatic run's observation step: the best tracks measured one after the other on a
// worker thread into the observation list, each filed in its track folder.

// Before Qt, whose keywords are macros.
#include "shell/runs/observation_job_start.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "foundation/orbit_record.h"
#include "foundation/printf_text.h"
#include "foundation/ui/progress_generic_dlg.h"
#include "imagemodel/img_frame.h"
#include "platform/messages.h"
#include "reports/ades_designations.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/fast_track_designations.h"
#include "review/fast_track_report_route.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/auto_run_output_support.h"
#include "review/ui/auto_run_outputs.h"
#include "review/ui/verify_track_dlg.h"
#include "review/unattended_run_settings.h"
#include "review/verify_track_settings.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"

namespace {

using platform::MakeMessage;
using review::AutoRunLog;

constexpr unsigned kMsgProgress = 32802, kMsgOpenObsList = 32803;
constexpr platform::LPARAM kAlsoRunList = 1, kKnownObject = 2, kNotClearedList = 4;

// One worker's share: every track whose index modulo threads is its index.
struct ObservationWorkerJob {
  CAutoRunDlg& dlg;
  std::mutex& mutex;
  int threads = 1;
  int index = 0;
  int count = 0;
  double satelliteRate = 0.0;  // "/min
  std::vector<ProbableSatelliteTrack> probableSatellites;
};

class ObservationWorker {
 public:
  explicit ObservationWorker(ObservationWorkerJob& job)
      : job_(job), main_(job.dlg.Main()), window_(SkyloomWndOf(&main_)) {}

  void Run();

 private:
  template <class Tracks>
  void Walk(Tracks& tracks);
  bool CreateObservationsForTrack(const TrackRecord* track, const FastTrackRecord* fast, int i);
  bool OpenWindows();
  bool Measure(const TrackRecord* track, const FastTrackRecord* fast, int i);
  void SendRecords(const TrackRecord* track, const FastTrackRecord* fast,
                   const review::FastTrackRoute& route);
  // A fast track kept out of the minor-planet reports: logged, a probable satellite listed.
  void HoldBack(const FastTrackRecord& track, int i, const review::FastTrackRoute& route);
  bool VerifyWindowExists() const;

  ObservationWorkerJob& job_;
  CSkyloomDlg& main_;
  CSkyloomWnd* window_;
  std::unique_ptr<ImgFrame> clone_;
  std::unique_ptr<ObservationJob> observations_;
  platform::WindowHandle obsList_;
};

// The observation list window, none while it is closed; asked on the main thread.
platform::WindowHandle LiveObsList(CSkyloomWnd* window) {
  platform::WindowHandle handle;
  platform::RunOnMainThread([&] {
    CObsListADESDlg* list = window ? window->ObsList() : nullptr;
    if (list && list->IsWindow()) handle = list->GetSafeHwnd();
  });
  return handle;
}

// The list window, opened through the main window when it is closed.
platform::WindowHandle OpenObsList(CSkyloomDlg& main) {
  CSkyloomWnd* window = SkyloomWndOf(&main);
  platform::WindowHandle list = LiveObsList(window);
  if (list) return list;
  platform::SendMessage(main.GetSafeHwnd(), MakeMessage(kMsgOpenObsList));
  return LiveObsList(window);
}

bool ObservationWorker::VerifyWindowExists() const {
  bool exists = false;
  platform::RunOnMainThread([&] {
    CVerifyTrackDlg* verify = window_ ? window_->VerifyTrack() : nullptr;
    exists = verify && verify->IsWindow();
  });
  return exists;
}

void ObservationWorker::Run() {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  if (job_.threads > 1) clone_ = first->Clone();
  if (job_.dlg.UsesSyntheticTracker())
    Walk(first->tracks);
  else
    Walk(main_.fastTracks);
  observations_.reset();
  clone_.reset();
}

template <class Tracks>
void ObservationWorker::Walk(Tracks& tracks) {
  const platform::WindowHandle main = main_.GetSafeHwnd();
  int i = 0;
  for (auto& track : tracks) {
    const int at = i++;
    if (at % job_.threads != job_.index) continue;
    if (window_ && window_->IsProgressCancelled()) return;
    platform::PostMessage(main, MakeMessage(kMsgProgress, 6, at));
    if (at >= job_.count) return;
    const bool made = [&] {
      if constexpr (std::is_same_v<typename Tracks::value_type, TrackRecord>)
        return CreateObservationsForTrack(&track, nullptr, at);
      else
        return CreateObservationsForTrack(nullptr, &track, at);
    }();
    if (at == 0 && job_.index == 0 && main_.interactive && window_)
      platform::RunOnMainThread([&] {
        if (CProgressGenericDlg* progress = window_->GenericProgress())
          progress->BringWindowToTop();
      });
    if (!made) {
      std::lock_guard lock(job_.mutex);
      AutoRunLog(
          job_.dlg,
          PrintfText("CreateObservations(1): Error creating observations for track index %i", at));
    }
  }
}

void ObservationWorker::HoldBack(const FastTrackRecord& track, int i,
                                 const review::FastTrackRoute& route) {
  const bool satellite = route.report == review::FastTrackReport::kProbableSatellite;
  job_.dlg.LogFailure(PrintfText(
      "CreateObservations: Track %i (%.1f\"/min, PA %.1f) kept out of the minor-planet reports: "
      "%s; %s",
      i, track.Rate, track.PA, route.reason.c_str(),
      satellite ? "listed in probable_satellites.txt as a probable artificial satellite"
                : "its observations in generated_obs_not_cleared.txt"));
  if (!satellite) return;
  job_.probableSatellites.push_back(
      {PrintfText("Track %i (C%05i): %.1f\"/min, PA %.1f, %i hits; %s", i, i, track.Rate, track.PA,
                  track.HitCount, route.reason.c_str()),
       observations_->measure.results});
}

bool ObservationWorker::OpenWindows() {
  const platform::WindowHandle main = main_.GetSafeHwnd();
  obsList_ = OpenObsList(main_);
  if (!obsList_) {
    AutoRunLog(job_.dlg, "CreateObservations(1): Unable to instantiate ObsListADES dialog");
    return false;
  }
  if (!VerifyWindowExists()) {
    platform::SendMessage(main, MakeMessage(MSG_VERIFY_TRACK_SHOW, 0, 0));
    if (!VerifyWindowExists()) {
      AutoRunLog(job_.dlg, "CreateObservations(2): Unable to instantiate VerifyTrack dialog");
      return false;
    }
  }
  return true;
}

// A synthetic track three times on one job: 1, 2 and 3 observations as the A, B and C sets; a
// fast track once with one observation a hit.
bool ObservationWorker::Measure(const TrackRecord* track, const FastTrackRecord* fast, int i) {
  ImgFrame* frame = clone_ ? clone_.get() : main_.FirstFrame();
  review::VerifyTrackSettings settings;
  review::LoadVerifyTrackSettings(settings);
  ObservationJobRequest request;
  request.track = track;
  request.fastTrack = fast;
  request.referenceBuffers = settings.substackPhotometry == review::kPhotometryHighestAccuracy;
  const int sets = fast ? 1 : 3;
  for (int set = 1; set <= sets; ++set) {
    request.observations = fast ? fast->HitCount : set;
    request.trkSub = PrintfText("%c%05i", fast ? 'C' : "ABC"[set - 1], i);
    observations_ =
        VerifyTrack::CreateObservationJob(main_, std::move(observations_), frame, request);
    if (!observations_) {
      std::lock_guard lock(job_.mutex);
      AutoRunLog(job_.dlg,
                 "CreateObservations(3): VerifyTrackDlg returned NULL from CreateObservations");
      return false;
    }
  }
  return true;
}

void ObservationWorker::SendRecords(const TrackRecord* track, const FastTrackRecord* fast,
                                    const review::FastTrackRoute& route) {
  const auto* object = track ? static_cast<const OrbitRecord*>(track->knownObject) : nullptr;
  const bool matched = fast ? fast->IsMatched() : object != nullptr;
  platform::LPARAM list = kAlsoRunList;
  if (route.report == review::FastTrackReport::kNotCleared) list = kNotClearedList;
  if (route.report == review::FastTrackReport::kProbableSatellite) list = 0;
  std::size_t p = 0;
  for (ObsRecord& record : observations_->measure.results) {
    platform::LPARAM flags = 0;
    if (matched) {
      if (fast) {
        review::GetMatchAdesDesignations(*fast, record);
      } else {
        const AdesDesignations names = SanitizeAdesDesignations(object->numberText, object->name);
        SetFieldText(record.permID, names.permID);
        SetFieldText(record.provID, names.provID);
      }
      flags |= kKnownObject;
    }
    if (fast || p >= 3) flags |= list;
    platform::SendMessage(
        obsList_,
        MakeMessage(MSG_OBS_LIST_ADD, reinterpret_cast<platform::WPARAM>(&record), flags));
    ++p;
  }
}

bool ObservationWorker::CreateObservationsForTrack(const TrackRecord* track,
                                                   const FastTrackRecord* fast, int i) {
  {
    std::lock_guard lock(job_.mutex);
    if (!OpenWindows()) return false;
  }
  if (!Measure(track, fast, i)) return false;
  const review::FastTrackRoute route =
      fast ? review::RouteFastTrack(*fast, job_.satelliteRate) : review::FastTrackRoute{};
  std::lock_guard lock(job_.mutex);
  SendRecords(track, fast, route);
  if (route.report != review::FastTrackReport::kMinorPlanet) HoldBack(*fast, i, route);
  if (review::SnapshotsWanted(job_.dlg)) {
    const auto record =
        fast ? reinterpret_cast<platform::WPARAM>(fast) : reinterpret_cast<platform::WPARAM>(track);
    platform::SendMessage(main_.GetSafeHwnd(),
                          MakeMessage(MSG_VERIFY_TRACK_SHOW, record,
                                      fast ? kFastTrackNumberBase + i : platform::LPARAM(i)));
  }
  platform::SendMessage(obsList_, MakeMessage(MSG_OBS_LIST_SAVE_TRACK, 0, i));
  platform::SendMessage(obsList_, MakeMessage(MSG_OBS_LIST_RESET));
  observations_->measure.results.clear();
  return true;
}

void Progress(platform::WindowHandle main, int sub, platform::LPARAM value = 0) {
  platform::SendMessage(main, MakeMessage(kMsgProgress, sub, value));
}

}  // namespace

bool CreateObservations(CAutoRunDlg& dlg) {
  CSkyloomDlg& main = dlg.Main();
  if (!main.FirstFrame()) {
    AutoRunLog(dlg, "CreateObservations(1): GetImgFromIdx(0) returned NULL");
    return false;
  }
  const platform::WindowHandle window = main.GetSafeHwnd();
  platform::SendMessage(window, MakeMessage(MSG_VERIFY_TRACK_SHOW, 1, 0));
  const int count = std::min(GetNumTracksAvailable(dlg), review::TracksToVerify(dlg));
  Progress(window, 0);
  Progress(window, 1, 0);
  Progress(window, 2, count);
  platform::SendMessage(window,
                        platform::MakeTextMessage(kMsgProgress, "Creating Observations...", 3));

  std::mutex mutex;
  ObservationWorkerJob job{
      dlg, mutex, 1, 0, count, review::LoadUnattendedRunSettings().probableSatelliteRate, {}};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    ObservationWorker(job).Run();
    done = true;
  });
  platform::WaitUntil([&] { return done.load(); });
  worker.join();

  platform::SendMessage(window, MakeMessage(MSG_VERIFY_TRACK_SHOW, 2, 0));
  const platform::WindowHandle list = OpenObsList(main);
  if (!list) {
    AutoRunLog(dlg, "CreateObservations(1): Unable to instantiate ObsListADES dialog");
    return false;
  }
  platform::SendMessage(list, MakeMessage(MSG_OBS_LIST_RUN_REPORTS));
  platform::RunOnMainThread([&] {
    CSkyloomWnd* owner = SkyloomWndOf(&main);
    if (CObsListADESDlg* obsList = owner ? owner->ObsList() : nullptr)
      obsList->WriteProbableSatellites(job.probableSatellites);
  });
  platform::SendMessage(list, MakeMessage(MSG_OBS_LIST_REFILL));
  platform::PostMessage(window, MakeMessage(kMsgProgress, 5));
  main.WakePluginWaiters();
  return true;
}
