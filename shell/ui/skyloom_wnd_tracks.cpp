// The main window's review windows: the track navigator, opened with the tracks of a run, and the
// Track - Combine and Track - Positions windows it drives, closed with the windows of the set;
// and the Track File Information window the navigator opens.
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/compute_request_engine.h"
#include "orbits/find_orb_instance_channel.h"
#include "orbits/ui/ephemeris_links.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/track_astrometry_dlg.h"
#include "review/ui/track_combine_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tracker/ui/tracker_meta_data_dlg.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

// Opens the track navigator and the windows it leads to, and wires them together with callbacks
// that capture this window. The combine and positions windows never hold a navigator pointer: they
// ask NavigatorTrack for the current track and LiveTrackNavigator before they move the selection,
// so they cope with a navigator that has gone. Image data comes from the image manager, whose
// entries are read under its mutex. CloseTrackNavigator takes down the navigator with its two
// followers, while the existing-observations and metadata windows have slots of their own.
CTrackNavigatorDlg* CSkyloomWnd::OpenTrackNavigator() {
  return OpenToolWindow(trackNavigator_, ToolWindowKind::kReplace, [this] {
    TrackNavigatorLinks links;
    links.openViewer = [this] {
      // A live viewer is reused as it is; a new one is opened only when the slot is empty or its
      // window has been closed.
      return imageViewer_ && imageViewer_->IsWindow() ? imageViewer_.get() : OpenImageViewer();
    };
    links.showPositions = [this](TrackRecord&) { ShowTrackPositions(); };
    links.showCombine = [this](TrackRecord&) { ShowTrackCombine(); };
    // Gives no value in three cases: no image manager, no entries, or a first entry without an
    // ephemeris. Only the first entry is looked at, even if later ones carry a point.
    links.firstEphemeris = [this]() -> std::optional<EphemerisPoint> {
      if (!imageManager_) return std::nullopt;
      std::lock_guard lock(imageManager_->mutex());
      const EntryList& entries = imageManager_->entries();
      if (entries.empty() || !entries.front()->ephemeris) return std::nullopt;
      // The point is copied out while the lock is held, so the caller can use it after the entries
      // change.
      return *entries.front()->ephemeris;
    };
    links.openMetadata = [this] { OpenTrackerMetaData(); };
    links.confidenceProgress = [this](bool open) {
      OpenComputeConfidenceProgress(open);
      return ComputeConfidenceProgress();
    };
    // This link is not a plain getter: ShowVerifyTrack drops the current Verify Track window
    // first, so passing false closes it. Use liveVerifyWindow to look at the window without
    // disturbing it.
    links.verifyWindow = [this](bool create) { return ShowVerifyTrack(create); };
    links.liveVerifyWindow = [this]() -> CVerifyTrackDlg* {
      return verifyTrack_ && verifyTrack_->IsWindow() ? verifyTrack_.get() : nullptr;
    };
    links.blinkStacks = [this]() -> CBlinkStacksDlg* {
      return blinkStacks_ && blinkStacks_->IsWindow() ? blinkStacks_.get() : nullptr;
    };
    // Hands out only the window handle, and an empty handle when the list is closed.
    links.obsListWindow = [this] {
      return obsList_ && obsList_->IsWindow() ? obsList_->GetSafeHwnd() : platform::WindowHandle{};
    };
    links.showExistingObservations = [this](platform::LPARAM tag) {
      if (CExistingObservationsDlg* form = OpenExistingObservations()) form->ShowQueryResponse(tag);
    };
    links.finishTrackFileJob = [this] { FinishTrackFileJob(); };
    links.failTrackFileJob = [this](std::string_view reason) {
      CommandLineFailure("TrackFileJob", reason, 1);
    };
    return std::make_unique<CTrackNavigatorDlg>(main_, std::move(links), this);
  });
}

// Builds the form first and then attaches its orbit, hand-off and NEOCP links through setters, all
// before the form is handed to OpenToolWindow.
CExistingObservationsDlg* CSkyloomWnd::OpenExistingObservations() {
  return OpenToolWindow(existingObservations_, ToolWindowKind::kSingle, [this] {
    auto form = std::make_unique<CExistingObservationsDlg>(this);
    form->SetOrbitLinks(
        {[this](std::unique_ptr<ComputeRequest> request) {
           return main_.ComputeRequests().StartOnlineOrbitRequest(std::move(request));
         },
         [this](const ComputeRequest& request) {
           OpenOrbitResult({request.observationFile, request.sequenceNumber});
         },
         [this] {
           // Without a Find_Orb channel the launch environment is an empty list, so the form needs
           // no null check.
           FindOrbInstanceChannel* channel = FindOrbChannel();
           return channel ? channel->LaunchEnvironment() : std::vector<std::string>{};
         }});
    form->SetHandoffLinks(
        {[this](const std::string& path, int kind) { OpenOrbitalElements(path, kind); },
         [this](const std::string& text) { OpenSatMatches(text); }});
    form->NeocpJobs().SetLinks(NeocpJobLinks());
    return form;
  });
}

CTrackNavigatorDlg* CSkyloomWnd::LiveTrackNavigator() const {
  return trackNavigator_ && trackNavigator_->IsWindow() ? trackNavigator_.get() : nullptr;
}

// Picks the track the follower windows show: the selected one, else the first row, so they have
// something to show before the user selects. Null means that there is no live navigator or that
// its list is empty.
TrackRecord* CSkyloomWnd::NavigatorTrack() const {
  CTrackNavigatorDlg* navigator = LiveTrackNavigator();
  if (!navigator) return nullptr;
  if (TrackRecord* track = navigator->GetSelectedTrack()) return track;
  return navigator->List().GetItemCount() > 0 ? navigator->List().TrackAt(0) : nullptr;
}

// Returns a copy taken under the manager's lock, or an empty string when there is no manager or no
// entry.
std::string CSkyloomWnd::FirstImagePath() const {
  if (!imageManager_) return {};
  std::lock_guard lock(imageManager_->mutex());
  const EntryList& entries = imageManager_->entries();
  return entries.empty() ? std::string() : entries.front()->path;
}

// Restacks in place when the window is already live, which keeps that window, and opens one only
// otherwise.
void CSkyloomWnd::ShowTrackCombine() {
  if (trackCombine_ && trackCombine_->IsWindow()) {
    trackCombine_->UpdateCombineImg(true);
    return;
  }
  // A new window stacks the track when it opens.
  OpenToolWindow(trackCombine_, ToolWindowKind::kReplace, [this] {
    TrackCombineLinks links;
    links.hasNavigator = [this] { return LiveTrackNavigator() != nullptr; };
    links.track = [this] { return NavigatorTrack(); };
    links.selectNext = [this] {
      if (CTrackNavigatorDlg* navigator = LiveTrackNavigator()) navigator->SelectNextTrack();
    };
    links.firstImagePath = [this] { return FirstImagePath(); };
    return std::make_unique<CTrackCombineDlg>(&main_, std::move(links), this);
  });
}

// Follows the same pattern as ShowTrackCombine: a live window is refreshed and kept, and only a
// missing one is built.
void CSkyloomWnd::ShowTrackPositions() {
  if (trackPositions_ && trackPositions_->IsWindow()) {
    trackPositions_->RefreshPositions();
    return;
  }
  OpenToolWindow(trackPositions_, ToolWindowKind::kReplace, [this] {
    TrackPositionsLinks links;
    links.hasNavigator = [this] { return LiveTrackNavigator() != nullptr; };
    links.track = [this] { return NavigatorTrack(); };
    links.selectNext = [this] {
      if (CTrackNavigatorDlg* navigator = LiveTrackNavigator()) navigator->SelectNextTrack();
    };
    links.selectPrevious = [this] {
      if (CTrackNavigatorDlg* navigator = LiveTrackNavigator()) navigator->SelectPreviousTrack();
    };
    links.viewer = [this] {
      return imageViewer_ && imageViewer_->IsWindow() ? imageViewer_.get() : OpenImageViewer();
    };
    // Unlike the window links, this tests no IsWindow: the manager is used as a data source here,
    // and the pointer is null when the slot is empty.
    links.imageManager = [this] { return imageManager_.get(); };
    return std::make_unique<CTrackAstrometryDlg>(&main_, std::move(links), this);
  });
}

// The combine and positions windows go before the navigator whose selection they read, so neither
// outlasts it.
void CSkyloomWnd::CloseTrackNavigator() {
  trackCombine_.reset();
  trackPositions_.reset();
  trackNavigator_.reset();
}

CTrackerMetaDataDlg* CSkyloomWnd::OpenTrackerMetaData() {
  return OpenToolWindow(trackerMetaData_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CTrackerMetaDataDlg>(main_, this); });
}
