#include "review/ui/fast_tracker_results_dlg.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "foundation/ui/progress_compare_dlg.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/ui/menu.h"
#include "review/fast_track_confidence.h"
#include "review/fast_track_markers.h"
#include "review/known_object_matching.h"
#include "review/post_run_chain.h"
#include "review/ui/fast_track_pos_dlg.h"
#include "review/ui/find_track_radec_dlg.h"
#include "review/ui/find_track_xy_dlg.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kCounterText = 1055, kTrackList = 1056;
constexpr int kExit = 32771, kArtSatSettings = 33899;
constexpr int kColorize = 34042, kEnableAnimation = 33893, kDoubleClickToAnimate = 33892;
constexpr int kAnimateAllHits = 33891, kFollowObject = 33890;
// The automatic run's stages: the known objects after the satellites, then the observations.
constexpr platform::WPARAM kAutoRunKnownObjectsStage = 6, kAutoRunCreateObservationsStage = 7;
// The match-done message's wParam after the satellite match.
constexpr platform::WPARAM kSatellitesMatchDone = 1;

struct IntervalCommand {
  int id;
  int milliseconds;
};
constexpr std::array<IntervalCommand, 8> kIntervalCommands = {{{33415, 250},
                                                               {33886, 300},
                                                               {33887, 400},
                                                               {33416, 500},
                                                               {33417, 750},
                                                               {33418, 1000},
                                                               {33888, 1500},
                                                               {33889, 2000}}};

}  // namespace

CFastTrackerResultsDlg::CFastTrackerResultsDlg(CSkyloomDlg& main, FastTrackerResultsLinks links,
                                               CWnd* parent)
    : CResizingDialog(kPlacementVersionFastTrackerResults, kFastTrackerResultsTemplate, parent),
      main_(main),
      links_(std::move(links)) {
  RegisterCommands();
  RegisterMatchingHandlers();
  RegisterExportCommands();
}

CFastTrackerResultsDlg::~CFastTrackerResultsDlg() {
  // The threads send to this window while they run: serve them until they end.
  destroying_ = true;
  platform::WaitUntil([this] { return !matchingKnownObjects_ && !matchingArtSats_; });
  if (knownObjectThread_.joinable()) knownObjectThread_.join();
  if (artSatThread_.joinable()) artSatThread_.join();
  // The known objects go with the window: no track may keep pointing at one.
  const std::less<const OrbitRecord*> before;
  const OrbitRecord* begin = knownObjects_.data();
  const OrbitRecord* end = begin + knownObjects_.size();
  for (FastTrackRecord& track : main_.fastTracks)
    if (!before(track.KnownMatch, begin) && before(track.KnownMatch, end))
      track.KnownMatch = nullptr;
}

void CFastTrackerResultsDlg::RegisterCommands() {
  AddNotifyHandler(kTrackList, LVN_ITEMCHANGED, [this] { OnItemChanged(); });
  AddNotifyHandler(kTrackList, NM_DBLCLK, [this] { OnDoubleClick(); });
  AddCommandHandler(kExit, [this] { ShowWindow(SW_HIDE); });
  AddCommandHandler(33901, [this] { OnFindByXY(); });
  AddCommandHandler(33902, [this] { OnFindByRaDec(); });
  AddCommandHandler(33903, [this] { OnFindByEphemeris(); });
  AddCommandHandler(kArtSatSettings, [this] {
    if (links_.openArtSatMatchSettings) links_.openArtSatMatchSettings();
  });
  for (const IntervalCommand& c : kIntervalCommands)
    AddCommandHandler(c.id, [this, ms = c.milliseconds] { SetAnimationInterval(ms); });
  AddCommandHandler(kColorize, [this] {
    ToggleSetting(&review::FastTrackResultsSettings::colorizeConfidence);
    RefreshList();
  });
  AddCommandHandler(kEnableAnimation,
                    [this] { ToggleSetting(&review::FastTrackResultsSettings::enableAnimation); });
  AddCommandHandler(kDoubleClickToAnimate, [this] {
    ToggleSetting(&review::FastTrackResultsSettings::doubleClickToAnimate);
    if (!settings_.doubleClickToAnimate) StartAnimation();
  });
  AddCommandHandler(kAnimateAllHits,
                    [this] { ToggleSetting(&review::FastTrackResultsSettings::animateAllHits); });
  AddCommandHandler(kFollowObject,
                    [this] { ToggleSetting(&review::FastTrackResultsSettings::followObject); });
  AddMessageHandler(review::kMsgKnownObjectMatchDone, [this](platform::Message& m) {
    OnMatchingDone(m.wParam);
    return platform::LRESULT{0};
  });
}

void CFastTrackerResultsDlg::DoDataExchange() {
  BindControl(kTrackList, list_);
}

bool CFastTrackerResultsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  review::LoadFastTrackerResultsSettings(settings_);
  list_.SetOwnerWindow(this);
  list_.InsertColumns();
  ApplyRunFilter();
  RefreshList();
  AddControl(kTrackList, kStretch, kStretch, true);
  AddControl(kCounterText, kProportional, kMove, false);
  if (CMenu* menu = GetMenu()) {
    for (int id : {33896, 33898}) menu->EnableMenuItem(id, MatchingCommandBuilt(id));
    menu->EnableMenuItem(kArtSatSettings, static_cast<bool>(links_.openArtSatMatchSettings));
  }
  UpdateMenuChecks();
  return true;
}

bool CFastTrackerResultsDlg::ScriptDrives() const {
  return main_.scriptRunActive || main_.scriptRunParams.ScriptRunActive;
}

bool CFastTrackerResultsDlg::Unattended() const {
  return main_.autoRunActive || ScriptDrives();
}

void CFastTrackerResultsDlg::ApplyRunFilter() {
  if (!Unattended()) return;
  std::optional<review::FastTrackRunLimits> limits;
  if (ScriptDrives())
    limits = review::FastTrackRunLimits{main_.scriptRunParams.MinTrackConfidence,
                                        main_.scriptRunParams.NumTracksToVerify};
  else if (links_.autoRunLimits)
    limits = links_.autoRunLimits();
  if (!limits) return;
  const review::FastTrackRunDrops drops = review::FilterFastTracksForRun(main_.fastTracks, *limits);
  ShowMessage(review::FastTrackRunFilterText(drops, *limits, main_.fastTracks.size()));
}

review::LoadedFrames CFastTrackerResultsDlg::Frames() const {
  return main_.runFrames;
}

void CFastTrackerResultsDlg::RefreshList() {
  const std::lock_guard held(trackLock_);
  list_.DeleteAllItems();
  for (FastTrackRecord& track : main_.fastTracks) FillRow(track);
  FormatTrackCounter(1, list_.GetItemCount());
}

void CFastTrackerResultsDlg::FillRow(FastTrackRecord& track) {
  track.RowNumber = list_.GetItemCount() + 1;
  track.ConfidenceClass = review::FastTrackConfidence(track.HitCount, track.Score);
  list_.AddRow(review::MakeFastTrackRowTexts(track), track);
}

void CFastTrackerResultsDlg::FormatTrackCounter(int index, int count) {
  SetDlgItemText(kCounterText, review::FastTrackCounterText(index, count));
}

void CFastTrackerResultsDlg::SelectLastRow() {
  const int count = list_.GetItemCount();
  if (count == 0) return;
  const int last = count - 1;
  list_.SetItemState(last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list_.EnsureVisible(last);
  for (int row = last; row >= std::max(0, last - 4); --row) list_.EnsureVisible(row);
}

FastTrackRecord* CFastTrackerResultsDlg::GetSelectedTrack() const {
  return list_.TrackAt(list_.GetNextItem(-1, LVNI_SELECTED));
}

void CFastTrackerResultsDlg::ShowMessage(std::string_view text) {
  if (Unattended()) {
    main_.WriteAutoRunLog(text);
    return;
  }
  platform::MessageBox(GetSafeHwnd(), std::string(text), "Info", platform::MB_OK);
}

void CFastTrackerResultsDlg::MarkSelectedTracks() {
  for (FastTrackRecord& track : main_.fastTracks) track.SelectionMark = 0;
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (list_.GetItemState(row, LVIS_SELECTED) != 0)
      if (FastTrackRecord* track = list_.TrackAt(row)) track->SelectionMark = 1;
}

void CFastTrackerResultsDlg::OnMatchingDone(platform::WPARAM which) {
  RefreshList();
  if (ScriptDrives()) {
    main_.EndScriptStage(true);
  } else if (main_.autoRunActive) {
    if (MainWindowPort* window = main_.GetWindow()) {
      if (which == kSatellitesMatchDone)
        window->PostToAutoRun(kAutoRunKnownObjectsStage, review::kAutoRunSatellitesMatched);
      else
        window->PostToAutoRun(kAutoRunCreateObservationsStage, 0);
    }
  }
}

// ---- selection and animation ----

void CFastTrackerResultsDlg::OnItemChanged() {
  SetTimer(kTimerSelection, 1);
}

void CFastTrackerResultsDlg::StartAnimation() {
  KillTimer(kTimerAnimate);
  animating_ = true;
  AnimateStep();
  SetTimer(kTimerAnimate, settings_.intervalMs);
}

void CFastTrackerResultsDlg::OnDoubleClick() {
  StartAnimation();
}

void CFastTrackerResultsDlg::OnTimer(int id) {
  if (id == kTimerSelection) {
    KillTimer(kTimerSelection);
    OnSelectTrack();
  } else if (id == kTimerAnimate) {
    AnimateStep();
  } else {
    CResizingDialog::OnTimer(id);
  }
}

bool CFastTrackerResultsDlg::ImagesShown() const {
  const ImgFrame* first = main_.FirstFrame();
  return first && !first->placeholder;
}

void CFastTrackerResultsDlg::SelectImage(CImageManagerDlg& manager, int image, bool clear) {
  CListCtrl& rows = manager.list();
  if (clear)
    for (int r = 0; r < rows.GetItemCount(); ++r) rows.SetItemState(r, 0, LVIS_SELECTED);
  if (image >= 0 && image < rows.GetItemCount())
    rows.SetItemState(image, LVIS_SELECTED, LVIS_SELECTED);
}

void CFastTrackerResultsDlg::OnSelectTrack() {
  if (settings_.doubleClickToAnimate) {
    KillTimer(kTimerAnimate);
    animating_ = false;
  }
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  FastTrackRecord* track = list_.TrackAt(row);
  if (!track) return;
  FormatTrackCounter(row + 1, list_.GetItemCount());
  {
    const std::lock_guard held(trackLock_);
    trackCopy_ = *track;
  }
  hasSelection_ = true;
  if (!ImagesShown()) return;
  if (!links_.openViewer || !links_.openViewer()) return;
  if (CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr) {
    manager->SetFollowedPosition(trackCopy_.HitX[0], trackCopy_.HitY[0]);
    SelectImage(*manager, trackCopy_.HitImage[0], true);
  }
  animationStep_ = 0;
  if (!settings_.doubleClickToAnimate) StartAnimation();
  if (CFastTrackPosDlg* positions = links_.openPositions ? links_.openPositions() : nullptr)
    positions->FillPositions();
}

void CFastTrackerResultsDlg::AnimateStep() {
  if (!hasSelection_ || !settings_.enableAnimation || !ImagesShown()) return;
  CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr;
  if (!manager || !links_.openViewer || !links_.openViewer()) return;
  manager->MarkAnimationStep();
  ShowHit(trackCopy_, animationStep_, false);
  ++animationStep_;
  if (!settings_.animateAllHits) {
    if (animationStep_ > 1) animationStep_ = 0;
  } else if (animationStep_ >= trackCopy_.HitCount) {
    animationStep_ = 0;
  }
}

void CFastTrackerResultsDlg::ShowHit(const FastTrackRecord& track, int hit, bool stop) {
  if (stop) {
    KillTimer(kTimerAnimate);
    animating_ = false;
  }
  if (hit < 0 || hit >= kFastTrackMaxHits) return;
  CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr;
  if (!manager) return;
  if (settings_.followObject) manager->SetFollowedPosition(track.HitX[hit], track.HitY[hit]);
  SelectImage(*manager, track.HitImage[hit], true);
}

void CFastTrackerResultsDlg::AddHitToSelection(const FastTrackRecord& track, int hit) {
  if (hit < 0 || hit >= kFastTrackMaxHits) return;
  if (CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr)
    SelectImage(*manager, track.HitImage[hit], false);
}

void CFastTrackerResultsDlg::SetAnimationInterval(int milliseconds) {
  settings_.intervalMs = milliseconds;
  UpdateMenuChecks();
  SaveSettings();
  KillTimer(kTimerAnimate);
  if (animating_) {
    AnimateStep();
    SetTimer(kTimerAnimate, milliseconds);
  }
}

// ---- menu settings ----

void CFastTrackerResultsDlg::ToggleSetting(std::uint8_t review::FastTrackResultsSettings::*flag) {
  settings_.*flag = settings_.*flag ? 0 : 1;
  SaveSettings();
  UpdateMenuChecks();
}

void CFastTrackerResultsDlg::SaveSettings() const {
  review::SaveFastTrackerResultsSettings(settings_);
}

void CFastTrackerResultsDlg::UpdateMenuChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  menu->CheckMenuItem(kColorize, settings_.colorizeConfidence != 0);
  menu->CheckMenuItem(kEnableAnimation, settings_.enableAnimation != 0);
  menu->CheckMenuItem(kDoubleClickToAnimate, settings_.doubleClickToAnimate != 0);
  menu->CheckMenuItem(kAnimateAllHits, settings_.animateAllHits != 0);
  menu->CheckMenuItem(kFollowObject, settings_.followObject != 0);
  for (const IntervalCommand& c : kIntervalCommands)
    menu->CheckMenuItem(c.id, c.milliseconds == settings_.intervalMs);
}

// ---- tracks made by hand ----

void CFastTrackerResultsDlg::AddTrackFromMarkers(double t1, double x1, double y1, double t2,
                                                 double x2, double y2) {
  const review::MidExposureRule rule{main_.ActiveTiming(), main_.stackedSet};
  std::optional<FastTrackRecord> track =
      review::MakeFastTrackFromMarkers(Frames(), rule, {t1, x1, y1}, {t2, x2, y2});
  if (!track) return;
  FillRow(main_.fastTracks.emplace_back(std::move(*track)));
  FormatTrackCounter(1, list_.GetItemCount());
  SelectLastRow();
}

// ---- find commands ----

void CFastTrackerResultsDlg::OnFindByXY() {
  CFindTrackXYDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  FindByXY(dlg.Result().image, dlg.Result().x, dlg.Result().y);
}

void CFastTrackerResultsDlg::FindByXY(int image, double x, double y) {
  for (FastTrackRecord& track : main_.fastTracks)
    review::FastTrackPixelDistance(track, Frames(), image, x, y);
  RefreshList();
}

void CFastTrackerResultsDlg::OnFindByRaDec() {
  CFindTrackRADECDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  if (!first->plateSolutionValid()) {
    platform::MessageBox({}, "Error: Image must be plate solved", "Error", platform::MB_OK);
    return;
  }
  const review::FindTrackRaDecSettings& r = dlg.Result();
  for (FastTrackRecord& track : main_.fastTracks)
    review::FastTrackSkyDistance(first->plateSolution(), track, Frames(), r.image, r.ra, r.dec);
  RefreshList();
}

void CFastTrackerResultsDlg::OnFindByEphemeris() {
  const int middle = static_cast<int>(main_.runFrames.size()) / 2;
  std::optional<EphemerisPoint> point;
  if (CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr) {
    std::lock_guard lock(manager->mutex());
    const EntryList& entries = manager->entries();
    if (middle < static_cast<int>(entries.size()) && entries[middle]->ephemeris)
      point = *entries[middle]->ephemeris;
  }
  if (!point) {
    platform::MessageBox(GetSafeHwnd(),
                         "Ephemeris information has not been attached to the dataset", "Error",
                         platform::MB_OK);
    return;
  }
  FindByXY(middle + 1, point->values[kEphPixelX], point->values[kEphPixelY]);
}
