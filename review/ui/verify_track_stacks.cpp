// The Verify Track window's stacks: the blink stacks of the current track, the saved snapshots of
// a set without images, and what message 32809 shows and saves for the automatic run.
#include <filesystem>
#include <system_error>
#include <vector>

#include "compute/compute_buffer.h"
#include "foundation/orbit_record.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_engine_args.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/observation_panel_texts.h"
#include "review/track_positions.h"
#include "review/ui/verify_track_dlg.h"
#include "review/verify_track_parts.h"
#include "shell/skyloom_dlg.h"
#include "tracker/fast_track_record.h"
#include "viewer/blink_stacks.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/snapshot_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kFollow = 1204, kRateCombo = 1348, kPause = 1345, kBlinkPause = 1130;
constexpr std::int32_t kZoom1 = 5, kZoom2 = 6, kZoom4 = 7;  // zoom slider places: 32, 64, 128
constexpr std::int32_t kModeAverage = 1, kModeMedian = 3;
constexpr const char* kNoValue = "-----";

void ErrorBox(const CWnd& owner, const char* text) {
  platform::MessageBox(owner.GetSafeHwnd(), text, "Error", platform::MB_OK);
}

}  // namespace

// Takes the follow and rate settings over from the blink window into this window's controls, and
// hides the blink window itself.
void CVerifyTrackDlg::ShowBlinkStacks() {
  CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks(true) : nullptr;
  if (!blink) return;
  blink->ShowWindow(SW_HIDE);
  if (!SnapshotOnly())  // a snapshot-only set keeps it ticked: its snapshots are centred
    CheckDlgButton(kFollow, blink->Follow() ? BST_CHECKED : BST_UNCHECKED);
  if (auto* combo = Item<CComboBox>(kRateCombo)) combo->SetCurSel(blink->RateIndex());
}

// Rebuilds the blink stacks from nothing: the old ones are cleared, the frames are split into
// parts, and each part is added by AddBlinkStack. Without the image manager, a first frame, the
// viewer or a current track it only stops playback.
void CVerifyTrackDlg::ShowCurTrack() {
  StopImageManagerPlayback();
  CImgViewerDlg* viewer = links_.viewer ? links_.viewer(false) : nullptr;
  const bool manager = links_.imageManager && links_.imageManager();
  if (!manager || !main_.FirstFrame() || !viewer || !track_) return;
  CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks(true) : nullptr;
  if (!blink) return;
  ShowBlinkStacks();
  blink->ClearStacks();
  const std::int32_t parts = BlinkStackCount(settings_.stacks, FrameCount());
  std::int32_t firstX = 0, firstY = 0;
  for (std::int32_t i = 0; i < parts; ++i) {
    // Zeroed for each part because AddBlinkStack leaves both untouched when it returns early.
    std::int32_t x = 0, y = 0;
    AddBlinkStack(i, parts, x, y);
    // The view is centred on the first part's position; later parts do not move it.
    if (i == 0) {
      firstX = x;
      firstY = y;
    }
  }
  viewer->CenterOnPixel(firstX, firstY);
  SetDlgItemText(kPause, "Pause");
}

// Stacks the frames of one part along the track's motion and adds the result to the blink window.
// x and y return the pixel it is centred on and are set only once the stack exists.
void CVerifyTrackDlg::AddBlinkStack(std::int32_t part, std::int32_t parts, std::int32_t& x,
                                    std::int32_t& y) {
  StopImageManagerPlayback();
  ImgFrame* first = main_.FirstFrame();
  CImgViewerDlg* viewer = links_.viewer ? links_.viewer(false) : nullptr;
  CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks(false) : nullptr;
  const bool manager = links_.imageManager && links_.imageManager();
  if (!manager || !first || !viewer || !blink || !track_) return;
  const std::int32_t frames = FrameCount();
  const ItemRange range = BlinkStackFrames(frames, part, parts);
  // Rejects an empty range or one outside the frames, which would otherwise write past the end of
  // the mask.
  if (range.first < 0 || range.last < range.first || range.last >= frames) return;
  // One entry per frame, 1 for those in the part: a range of 3 to 5 among 9 frames gives 0 0 0 1 1
  // 1 0 0 0.
  std::vector<std::int32_t> mask(static_cast<std::size_t>(frames), 0);
  for (std::int32_t f = range.first; f <= range.last; ++f) mask[static_cast<std::size_t>(f)] = 1;
  const std::int32_t kernel =
      StackModeKernel(viewer->settings.viewLayer, viewer->settings.stackMode);
  // Zero means there is no kernel for this layer and stack mode, so nothing is added.
  if (kernel == 0) return;
  const TrackMotion m = TrackValues(*track_).motion;
  const ComputeBuffer* stack =
      first->StackOnDevice(kernel, mask, {m.vx0, m.vy0, m.vx1, m.vy1}, {}, 0);
  if (!stack) return;
  const FramePixel at = BlinkStackPosition(*track_, first->frameSlots(), range.first, range.last);
  x = at.x;
  y = at.y;
  const auto& labels = viewer->panels.stackLabels;
  // Label positions replace the computed one only if there are exactly as many labels as parts.
  // With any other count, label i would not belong to part i. The casts drop any fraction of a
  // pixel.
  if (labels.size() == static_cast<std::size_t>(parts) &&
      static_cast<std::size_t>(part) < labels.size()) {
    x = static_cast<std::int32_t>(labels[static_cast<std::size_t>(part)].x);
    y = static_cast<std::int32_t>(labels[static_cast<std::size_t>(part)].y);
  }
  // The third argument is a frame count, and both ends belong to the range: 3 to 5 is 3 frames.
  blink->AddStack(stack->Pixels(), range.first, range.last - range.first + 1, x, y);
  blink->StartBlinking();
  blink->SetDlgItemText(kBlinkPause, "Pause");
}

void CVerifyTrackDlg::ShowCurTrack_Snapshot() {
  CSnapshotViewerDlg* snapshots = links_.snapshotViewer ? links_.snapshotViewer(false) : nullptr;
  // Asks with true only when the first request returned no viewer, so one already there is used
  // again.
  if (!snapshots) snapshots = links_.snapshotViewer ? links_.snapshotViewer(true) : nullptr;
  if (!snapshots)
    return ErrorBox(*this, "ShowCurTrack_Snapshot: Failed to instantiate Snapshot Viewer");
  // Without a current track nothing new is loaded, and only the animation restarts.
  if (track_) snapshots->LoadSnapshots(track_->trackNumber);
  snapshots->RestartAnimation();
  SetDlgItemText(kPause, "Pause");
}

// Fields without a value show dashes. The last designation is dashes even for a known object,
// since a TrackRecord is shown here without one.
void CVerifyTrackDlg::LabelTrack(ViewerInfoPanels& panels, const TrackRecord& track) const {
  const auto* known = static_cast<const OrbitRecord*>(track.knownObject);
  FormatMotionText(panels, known ? known->numberText : kNoValue, known ? known->name : kNoValue,
                   kNoValue, {track.speed, track.positionAngle});
}

// The number also tells the type of the record: from kFastTrackNumberBase up it is a
// FastTrackRecord, below that a TrackRecord. Sender and receiver must agree on this, because the
// cast cannot check it.
void CVerifyTrackDlg::HandleMsgVerifyTrackShow(platform::WPARAM record, platform::LPARAM number) {
  // The helpers below use links_.obsList(false) without testing it, so they depend on this check.
  CObsListADESDlg* list = links_.obsList ? links_.obsList(false) : nullptr;
  if (!list || record == 0) return;
  CImgViewerDlg* viewer = links_.viewer ? links_.viewer(true) : nullptr;
  if (!viewer)
    return ErrorBox(*this,
                    "VerifyTrack::HandleMsgVerifyTrackShow: GetDlgImgViewer() returned NULL");
  if (number >= kFastTrackNumberBase) {
    // A fast track is no TrackRecord, so the window is left without a current track. The base is
    // then taken off: base + 7 is track 7.
    track_ = nullptr;
    return ShowFastTrack(*reinterpret_cast<const FastTrackRecord*>(record),
                         static_cast<std::int32_t>(number - kFastTrackNumberBase), *viewer);
  }
  // Only the address is kept, so the record must outlive its use as the current track.
  track_ = reinterpret_cast<TrackRecord*>(record);
  ShowTrackInfo(*track_);
  const auto n = static_cast<std::int32_t>(number);
  // Each mode saves the substacks and then the full stack. With 2 zooms that is 2 × 3 + 2 × 1 = 8
  // SaveStack calls per mode, 16 in all when every step goes through. The viewer is left in
  // average mode.
  for (std::int32_t mode : {kModeMedian, kModeAverage}) {
    // Layer and mode are set before the stacks are built because AddBlinkStack picks its kernel
    // from them. The combo is refilled since the settings are written directly.
    viewer->settings.viewLayer = kTrackedLayer;
    viewer->settings.stackMode = mode;
    viewer->FillStackModeCombo();
    ShowSubstackStacks(n, *viewer);
    ShowFullStack(n, *viewer);
  }
}

void CVerifyTrackDlg::ShowSubstackStacks(std::int32_t number, CImgViewerDlg& viewer) {
  settings_.stacks = 3;  // not saved
  LabelTrack(viewer.panels, *track_);
  const ObsRecordList& records = links_.obsList(false)->Records();
  // Takes the last three records: with 10 that is 7, 8 and 9. The size is unsigned, so with fewer
  // than three a plain subtraction would wrap round; the test starts at 0 instead.
  for (std::size_t k = records.size() > 3 ? records.size() - 3 : 0; k < records.size(); ++k)
    FormatExposureText(main_, main_, main_, viewer.panels, records[k]);
  // Comes after the panels are filled, because AddBlinkStack reads the label positions from them.
  ShowCurTrack();
  SetDlgItemText(kPause, "Pause");
  SaveTrackImages(number, false);
}

void CVerifyTrackDlg::ShowFullStack(std::int32_t number, CImgViewerDlg& viewer) {
  // Set on every call, since ShowSubstackStacks leaves 3 here and ShowCurTrack splits the frames
  // by this value.
  settings_.stacks = 1;
  LabelTrack(viewer.panels, *track_);
  const ObsRecordList& records = links_.obsList(false)->Records();
  if (!records.empty()) FormatExposureText(main_, main_, main_, viewer.panels, records.front());
  ShowCurTrack();
  SetDlgItemText(kPause, "Pause");
  SaveTrackImages(number, true);
}

// Saves single frames instead of stacks: for each hit it shows the hit's image, centres on the hit
// and writes one picture per zoom.
void CVerifyTrackDlg::ShowFastTrack(const FastTrackRecord& track, std::int32_t number,
                                    CImgViewerDlg& viewer) {
  ShowFastTrackInfo(track);
  std::string permID = kNoValue, provID = kNoValue;
  // A satellite name takes precedence over a known object; with neither, both fields keep their
  // dashes.
  if (track.SatName) {
    // In the order of the list's ObjNum and ObjName columns.
    permID = *track.SatName;
    provID = track.SatDesignation.value_or(kNoValue);
  } else if (track.KnownMatch) {
    permID = track.KnownMatch->numberText;
    provID = track.KnownMatch->name;
  }
  const std::string folder = TrackSnapshotFolder(main_.autoRunOutputFolder, false, number);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const ObsRecordList& records = links_.obsList(false)->Records();
  CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr;
  // k indexes the records and the hit arrays together, so record k must belong to hit k. The
  // shortest limit ends the loop: 4 records and 5 hits give 4 rounds. The last test keeps k inside
  // the arrays whatever HitCount says.
  for (std::size_t k = 0; k < records.size() && k < static_cast<std::size_t>(track.HitCount) &&
                          k < static_cast<std::size_t>(kFastTrackMaxHits);
       ++k) {
    FormatMotionText(viewer.panels, permID, provID, kNoValue, {track.Rate, track.PA});
    FormatExposureText(main_, main_, main_, viewer.panels, records[k]);
    const std::int32_t image = track.HitImage[k];
    viewer.ShowFrame(image);
    if (manager) manager->SelectRange(image, 1, true);
    viewer.CenterOnPixel(track.HitX[k], track.HitY[k]);
    for (const auto& [place, zoom] : {std::pair{kZoom2, 2}, std::pair{kZoom1, 1}}) {
      viewer.SetZoomPosition(place);
      viewer.Redraw();
      // Hit 0 gives z02_s00.png and then z01_s00.png, so 5 hits make 10 pictures.
      viewer.SaveViewPng(folder + PrintfText("/z%02i_s%02i.png", zoom, static_cast<int>(k)));
    }
  }
}

// Saves what the blink window holds at the time, so ShowCurTrack must have built the matching
// stacks first: three for substacks, one for the full stack.
void CVerifyTrackDlg::SaveTrackImages(std::int32_t trackNumber, bool fullStack) {
  if (!main_.autoRunActive && !main_.scriptRunActive && !main_.trackFileJob.active)
    return main_.ShowInfo(
        "SaveTrackImages: This function only applies to Auto Runtime and Track Analysis");
  CImgViewerDlg* viewer = links_.viewer ? links_.viewer(true) : nullptr;
  if (!viewer) return main_.ShowInfo("SaveTrackImages: GetDlgImgViewer() returned NULL");
  // A script run supplies its own contrast and intensity. The other two kinds of run both use the
  // automatic run's settings.
  const bool script = main_.scriptRunActive;
  viewer->SetContrast(script ? main_.scriptRunParams.ContrastLevel
                             : main_.autoRunConfig.settings.contrast);
  viewer->SetIntensity(script ? main_.scriptRunParams.IntensityLevel
                              : main_.autoRunConfig.settings.intensity);
  CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks(false) : nullptr;
  if (!blink) return;
  blink->SetFollow(true);
  for (const auto& [place, zoom] : {std::pair{kZoom2, 2}, std::pair{kZoom4, 4}}) {
    viewer->SetZoomPosition(place);
    viewer->Redraw();
    if (fullStack) {
      blink->SaveStack(trackNumber, zoom, 0, true);
    } else {
      // The count matches the 3 that ShowSubstackStacks puts into settings_.stacks; change them
      // together.
      for (std::int32_t stack = 0; stack < 3; ++stack)
        blink->SaveStack(trackNumber, zoom, stack, false);
    }
  }
}
