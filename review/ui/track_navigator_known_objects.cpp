// The navigator's known-object match: starting it, the orbit database's messages, the
// comparison thread's progress window and its end, and "Download Observations".
#include "review/ui/track_navigator_known_objects.h"

#include "astrometry/frame_geometry.h"
#include "foundation/ui/progress_compare_dlg.h"
#include "imagemodel/img_frame.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "orbits/position_request.h"
#include "platform/message_box.h"
#include "reports/existing_observations.h"
#include "review/first_frame_match_request.h"
#include "review/post_run_chain.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr platform::WPARAM kAutoRunKnownObjectsStage = 6;
constexpr platform::WPARAM kAutoRunObservationsStage = 7;

std::span<TrackRecord> TracksOf(ImgFrame* first) {
  return first ? std::span<TrackRecord>(first->tracks) : std::span<TrackRecord>();
}

}  // namespace

NavigatorKnownObjects::NavigatorKnownObjects(CTrackNavigatorDlg& navigator)
    : navigator_(navigator) {}

NavigatorKnownObjects::~NavigatorKnownObjects() {
  if (running_) {
    // The worker may wait for the main thread to open or close its window: keep it served.
    closing_ = true;
    platform::WaitUntil([this] { return !running_; });
  }
  worker_.Join();
  progress_.reset();
  // The tracks outlive the list their matches point into.
  const OrbitRecord* begin = objects_.data();
  const OrbitRecord* end = begin + objects_.size();
  for (TrackRecord& track : TracksOf(navigator_.main_.FirstFrame())) {
    const auto* object = static_cast<const OrbitRecord*>(track.knownObject);
    if (object >= begin && object < end) track.knownObject = nullptr;
  }
}

void NavigatorKnownObjects::OnPositionsComputed(PositionRequest& request) {
  CSkyloomDlg& main = navigator_.main_;
  ImgFrame* first = main.FirstFrame();
  const std::span<TrackRecord> tracks = TracksOf(first);
  worker_.Join();
  review::TakeComputedPositions(request, objects_, tracks);
  KnownObjectSettings settings;
  LoadKnownObjectSettings(settings);
  const KnownObjectSettings tolerances =
      review::MatchTolerances(settings, main.AutoRunOverrides(), &main.scriptRunParams);
  std::optional<WCSSolution> plate;
  if (first && first->plateSolutionValid()) plate = first->plateSolution();
  handle_ = navigator_.GetSafeHwnd();
  navigator_.matchingKnownObjects_ = true;
  running_ = true;
  worker_.Start(tracks, objects_, tolerances, plate);
}

void NavigatorKnownObjects::ShowProgressWindow(bool open) {
  progress_.reset();
  if (!open || closing_) return;
  progress_ = std::make_unique<CProgressCompareDlg>(&navigator_);
  progress_->ShowWindow(platform::ui::SW_SHOW);
}

void NavigatorKnownObjects::OpenProgress() {
  platform::SendMessage(handle_,
                        platform::MakeMessage(review::kMsgKnownObjectProgressWindow, 0, 1));
}

void NavigatorKnownObjects::CloseProgress() {
  platform::SendMessage(handle_,
                        platform::MakeMessage(review::kMsgKnownObjectProgressWindow, 0, 0));
}

void NavigatorKnownObjects::PostMatchDone() {
  platform::RunOnMainThread([this] { navigator_.matchingKnownObjects_ = false; });
  running_ = false;
  platform::PostMessage(handle_, platform::MakeMessage(review::kMsgKnownObjectMatchDone));
}

bool NavigatorKnownObjects::CancelRequested() const {
  return closing_ || (progress_ && progress_->IsCancelled());
}

void NavigatorKnownObjects::ShowPercent(int percent) {
  if (progress_ && !closing_) progress_->ShowPercent(percent);
}

bool CTrackNavigatorDlg::StartKnownObjectMatch() {
  KnownObjectSettings settings;
  review::KnownObjectMatchStart state;
  state.settingsConfigured = LoadKnownObjectSettings(settings);
  state.busy = Busy();
  ImgFrame* first = main_.FirstFrame();
  if (state.settingsConfigured && !state.busy && links_.verifyWindow) links_.verifyWindow(false);
  state.hasFirstFrame = first != nullptr;
  state.plateSolved = first && first->plateSolutionValid();
  const review::KnownObjectMatchRefusal refusal = review::CheckKnownObjectMatchStart(state);
  const std::string text(review::KnownObjectMatchRefusalText(refusal));
  switch (refusal) {
    case review::KnownObjectMatchRefusal::kNone:
      break;
    case review::KnownObjectMatchRefusal::kUnconfigured:
      platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
      return false;
    case review::KnownObjectMatchRefusal::kNoFirstFrame:
      return false;
    case review::KnownObjectMatchRefusal::kBusy:
    case review::KnownObjectMatchRefusal::kNoPlate:
      ReportMessage(text);
      return false;
  }
  review::StartFirstFrameMatch(main_.Mpcorb(), main_, main_, main_, GetSafeHwnd());
  return true;
}

void CTrackNavigatorDlg::StartPositionComputation() {
  if (auto request = review::FirstFrameMatchRequest(main_, main_, GetSafeHwnd()))
    main_.Mpcorb().StartPositionComputation(std::move(request));
}

void CTrackNavigatorDlg::OnElementMessage(platform::Message& m) {
  if (m.lParam == kPositionsComputed) {
    auto* request = m.data ? static_cast<PositionRequest*>(m.data.get())
                           : reinterpret_cast<PositionRequest*>(m.wParam);
    if (request) knownObjects_.OnPositionsComputed(*request);
    return;
  }
  if (m.lParam == kLoadFinished) {
    StartPositionComputation();
    return;
  }
  const std::string_view text = review::OrbitLoadFailureText(m.lParam);
  if (text.empty()) return;
  ReportMessage(text);
  FailTrackFileJob(text);
  // The match ends here; an automatic run goes on with its tracks unnamed.
  if (main_.scriptRunActive) return main_.EndScriptStage(false);
  if (!main_.autoRunActive) return;
  if (MainWindowPort* window = main_.GetWindow())
    window->PostToAutoRun(kAutoRunKnownObjectsStage, review::kKnownObjectsWithoutElements);
}

void CTrackNavigatorDlg::OnKnownObjectMatchDone() {
  RefreshList();
  if (main_.scriptRunActive) {
    main_.EndScriptStage(true);
  } else if (main_.autoRunActive) {
    if (MainWindowPort* window = main_.GetWindow())
      window->PostToAutoRun(kAutoRunObservationsStage, 0);
  } else {
    PostChainStep(review::kChainAfterKnownObjects);
  }
}

void CTrackNavigatorDlg::OnLoadKnownObjects() {
  StartKnownObjectMatch();
}

void CTrackNavigatorDlg::DownloadObservations() {
  if (!main_.FirstFrame()) return;
  const TrackRecord* track = GetSelectedTrack();
  if (!track) return;
  if (!track->knownObject) {
    platform::MessageBox(GetSafeHwnd(), "The specified track is not associated with a known object",
                         "Error", platform::MB_OK);
    return;
  }
  const auto& object = *static_cast<const OrbitRecord*>(track->knownObject);
  main_.ExistingObservations().StartQuery(review::DownloadDesignation(object), GetSafeHwnd(), 0,
                                          false, false);
}

void CTrackNavigatorDlg::OnObservationsDownloaded(const platform::Message& answer) {
  if (answer.wParam == 0) {
    platform::MessageBox(GetSafeHwnd(), DownloadFailedText(answer), "Error", platform::MB_OK);
    return;
  }
  if (links_.showExistingObservations) links_.showExistingObservations(answer.lParam);
}
