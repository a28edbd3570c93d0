// The results window's matching commands: known objects and artificial satellites, the top
// matches and the TLE propagator.
#include <thread>

#include "foundation/ui/progress_compare_dlg.h"
#include "imagemodel/img_frame.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "orbits/position_request.h"
#include "platform/message_box.h"
#include "review/artsat_match_program.h"
#include "review/artsat_sgp4_sky.h"
#include "review/fast_track_known_match.h"
#include "review/first_frame_match_request.h"
#include "review/known_object_matching.h"
#include "review/post_run_chain.h"
#include "review/track_observations.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kAddToTlePropagator = 34029, kShowTopMatches = 34030;
constexpr platform::WPARAM kAutoRunKnownObjectsStage = 6;

// The progress window as the matching thread reaches it; the window opens and closes through
// sent messages, so it exists while the thread reports to it.
class ResultsMatchProgress : public review::KnownObjectMatchProgress {
 public:
  explicit ResultsMatchProgress(CFastTrackerResultsDlg& window) : window_(window) {}
  bool CancelRequested() const override {
    if (window_.Destroying()) return true;
    const CProgressCompareDlg* progress = window_.KnownObjectProgressWindow();
    return progress && progress->IsCancelled();
  }
  void ShowPercent(int percent) override {
    if (CProgressCompareDlg* progress = window_.KnownObjectProgressWindow())
      progress->ShowPercent(percent);
  }

 private:
  CFastTrackerResultsDlg& window_;
};

void SendProgressWindow(platform::WindowHandle window, bool open) {
  platform::SendMessage(window,
                        platform::MakeMessage(review::kMsgKnownObjectProgressWindow, 0, open));
}

review::FixedObservation EngineBlock(const FastTrackFixedObservations& block) {
  review::FixedObservation fixed;
  fixed.active = block.active;
  fixed.observer = {block.longitude, block.latitude, block.height};
  fixed.time1 = block.time1;
  fixed.ra1 = block.ra1;
  fixed.dec1 = block.dec1;
  fixed.time2 = block.time2;
  fixed.ra2 = block.ra2;
  fixed.dec2 = block.dec2;
  return fixed;
}

}  // namespace

void CFastTrackerResultsDlg::RegisterMatchingHandlers() {
  AddCommandHandler(33896, [this] { StartKnownObjectMatch(); });
  AddCommandHandler(33898, [this] { StartArtSatMatch(); });
  AddMessageHandler(review::kMsgKnownObjectProgressWindow, [this](platform::Message& m) {
    OnKnownObjectProgress(m.lParam != 0);
    return platform::LRESULT{0};
  });
  AddMessageHandler(kMsgElementLoadEnd, [this](platform::Message& m) {
    OnKnownObjectStep(m.wParam, m.lParam);
    return platform::LRESULT{0};
  });
}

bool CFastTrackerResultsDlg::MatchingCommandBuilt(int id) {
  return id == 33896 || id == 33898 || id == kShowTopMatches || id == kAddToTlePropagator;
}

bool CFastTrackerResultsDlg::StartKnownObjectMatch() {
  KnownObjectSettings settings;
  const ImgFrame* first = main_.FirstFrame();
  const review::KnownObjectMatchRefusal refusal =
      review::CheckKnownObjectMatchStart({.settingsConfigured = LoadKnownObjectSettings(settings),
                                          .busy = matchingKnownObjects_,
                                          .hasFirstFrame = first != nullptr,
                                          .plateSolved = first && first->plateSolutionValid()});
  const std::string_view text = review::KnownObjectMatchRefusalText(refusal);
  if (refusal == review::KnownObjectMatchRefusal::kUnconfigured) {
    platform::MessageBox(GetSafeHwnd(), std::string(text), "Error");
    return false;
  }
  if (refusal == review::KnownObjectMatchRefusal::kBusy) {
    ShowMessage(text);
    return false;
  }
  if (links_.closeVerifyTrack) links_.closeVerifyTrack();
  if (refusal != review::KnownObjectMatchRefusal::kNone) {
    if (!text.empty()) ShowMessage(text);
    return false;
  }
  review::StartFirstFrameMatch(main_.Mpcorb(), main_, main_, main_, GetSafeHwnd());
  return true;
}

void CFastTrackerResultsDlg::StartPositionComputation() {
  if (auto request = review::FirstFrameMatchRequest(main_, main_, GetSafeHwnd()))
    main_.Mpcorb().StartPositionComputation(std::move(request));
}

void CFastTrackerResultsDlg::OnKnownObjectStep(platform::WPARAM request, platform::LPARAM step) {
  if (step == kLoadFinished) {
    StartPositionComputation();
    return;
  }
  if (step != kPositionsComputed) {
    const std::string_view text = review::OrbitLoadFailureText(step);
    if (text.empty()) return;
    ShowMessage(text);
    // The match ends here; an automatic run goes on with its tracks unnamed.
    if (ScriptDrives()) return main_.EndScriptStage(false);
    if (!main_.autoRunActive) return;
    if (MainWindowPort* window = main_.GetWindow())
      window->PostToAutoRun(kAutoRunKnownObjectsStage, review::kKnownObjectsWithoutElements);
    return;
  }
  auto* positions = reinterpret_cast<PositionRequest*>(request);
  if (!positions || matchingKnownObjects_) return;
  review::FastTrackKnownObjectItems items(main_.fastTracks, &trackLock_);
  review::TakeComputedPositions(*positions, knownObjects_, items);
  matchingKnownObjects_ = true;
  if (knownObjectThread_.joinable()) knownObjectThread_.join();
  knownObjectThread_ = std::thread([this, window = GetSafeHwnd(),
                                    items = std::move(items)]() mutable {
    MatchKnownObjects(std::move(items));
    matchingKnownObjects_ = false;
    platform::PostMessage(window, platform::MakeMessage(review::kMsgKnownObjectMatchDone, 0, 0));
  });
}

void CFastTrackerResultsDlg::OnKnownObjectProgress(bool open) {
  knownObjectProgress_.reset();
  if (!open || destroying_) return;
  knownObjectProgress_ = std::make_unique<CProgressCompareDlg>(this);
}

void CFastTrackerResultsDlg::MatchKnownObjects(review::FastTrackKnownObjectItems items) {
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  const platform::WindowHandle window = GetSafeHwnd();
  SendProgressWindow(window, false);
  SendProgressWindow(window, true);
  KnownObjectSettings settings;
  LoadKnownObjectSettings(settings);
  const KnownObjectSettings tolerances =
      review::MatchTolerances(settings, main_.AutoRunOverrides(), &main_.scriptRunParams);
  ResultsMatchProgress progress(*this);
  review::MatchWithKnownObjects(items, knownObjects_, tolerances, first->plateSolution(), progress);
  SendProgressWindow(window, false);
}

void CFastTrackerResultsDlg::StartArtSatMatch() {
  if (matchingArtSats_) {
    platform::MessageBox({}, "Matching in progress -- please wait", "Error");
    return;
  }
  ArtSatMatchSettings settings;
  ArtSatMatchSettings::Load(settings);
  review::ArtSatMatchContext context =
      review::ProgramArtSatContext(main_, main_, main_, EngineBlock(fixedObservations_), settings);
  context.trackLock = &trackLock_;
  std::vector<FastTrackRecord*> snapshot;
  for (FastTrackRecord& track : main_.fastTracks) snapshot.push_back(&track);
  matchingArtSats_ = true;
  if (artSatThread_.joinable()) artSatThread_.join();
  artSatThread_ = std::thread([this, window = GetSafeHwnd(), context = std::move(context),
                               snapshot = std::move(snapshot)]() mutable {
    const review::Sgp4SatelliteSky sky;
    context.sky = &sky;
    {
      review::ArtSatMatchRequest request;
      review::MatchFastTracksWithArtSats(request, std::move(snapshot), context);
    }
    matchingArtSats_ = false;
    platform::PostMessage(window, platform::MakeMessage(review::kMsgKnownObjectMatchDone, 1, 0));
  });
}

void CFastTrackerResultsDlg::ShowTopMatches() {
  MarkSelectedTracks();
  for (const FastTrackRecord& track : main_.fastTracks) {
    if (!track.SelectionMark) continue;
    double speed = 0.0, pa = 0.0;
    std::vector<SatEntry> matches;
    {
      // A matching run may be replacing the track's matches.
      std::lock_guard lock(trackLock_);
      speed = track.Rate;
      pa = track.PA;
      for (const SatMatch& m : track.SatMatches) matches.push_back(m.entry);
    }
    if (links_.showTopMatches) links_.showTopMatches(speed, pa, matches);
    return;
  }
}

void CFastTrackerResultsDlg::OnAddToTlePropagator() {
  MarkSelectedTracks();
  TlePropagatorPort* port = links_.openTlePropagator ? links_.openTlePropagator() : nullptr;
  if (!port) return;
  std::vector<SatEntry> best;
  {
    std::lock_guard lock(trackLock_);
    for (const FastTrackRecord& track : main_.fastTracks)
      if (track.SelectionMark && !track.SatMatches.empty())
        best.push_back(track.SatMatches.front().entry);
  }
  for (const SatEntry& entry : best) port->AddTLE(&entry);
}
