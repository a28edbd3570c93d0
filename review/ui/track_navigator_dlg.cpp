#include "review/ui/track_navigator_dlg.h"

#include <algorithm>
#include <array>

#include "imagemodel/img_frame.h"
#include "orbits/mpcorb.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "reports/existing_observations.h"
#include "review/export_file_name.h"
#include "review/loaded_set_track_file.h"
#include "review/post_run_chain.h"
#include "review/track_filter.h"
#include "review/track_find.h"
#include "review/track_list_motion.h"
#include "review/track_observations.h"
#include "review/ui/settings_track_navigator_dlg.h"
#include "review/ui/track_filter_dlg.h"
#include "shell/skyloom_dlg.h"
#include "tracker/track_file.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/custom_object_dlg.h"
#include "viewer/ui/custom_object_pixel_dlg.h"
#include "viewer/ui/frame_time_span_readout.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

using namespace platform::ui;

namespace {

constexpr int kCounterText = 1055, kTrackList = 1056;
constexpr int kSaveTracks = 32830, kSettings = 32861, kApplyFilter = 33225;
constexpr int kFindBySky = 32824, kFindByPixel = 32825;
constexpr int kAltAzStatistics = 34124, kToggleAltAzFilter = 34125;
constexpr int kComputeConfidence = 33223;
constexpr int kDistanceColumn = 13;
constexpr int kLoadStarCatalog = 32829, kFindByEphemeris = 33015, kAutoMask = 33997;
constexpr int kEvaluatePd = 32827, kEvaluatePfa = 33224, kViewMetadata = 32888;
// Menu 211's commands that this window does not carry out yet.
constexpr std::array kUnbuiltCommands = {32905};
constexpr int kLoadKnownObjects = 32828, kVerifyTracks = 32879;
constexpr const char* kBusyText = "Processing in progress -- please wait or cancel the operation";
constexpr const char* kTrackFilter = "Track files (*.trk)|*.trk|All Files (*.*)|*.*||";

std::optional<PlateGeometry> GeometryOf(const ImgFrame* first) {
  if (!first) return std::nullopt;
  return PlateGeometry{first->pixelScale(), first->orientation(), first->flipped()};
}

}  // namespace

CTrackNavigatorDlg::CTrackNavigatorDlg(CSkyloomDlg& main, TrackNavigatorLinks links, CWnd* parent)
    : CResizingDialog(kPlacementVersionTrackNavigator, kTrackNavigatorTemplate, parent),
      main_(main),
      links_(std::move(links)) {
  if (!links_.knownObject) links_.knownObject = review::OrbitRecordTexts;
  AddNotifyHandler(kTrackList, LVN_ITEMCHANGED, [this] { OnItemChanged(); });
  AddNotifyHandler(kTrackList, NM_CLICK, [this] { RememberSelectedTrack(); });
  AddNotifyHandler(kTrackList, NM_DBLCLK, [this] {
    RememberSelectedTrack();
    if (!main_.catalogThread.Busy()) OpenVerifyTrack();
  });
  AddCommandHandler(kVerifyTracks, [this] { OpenVerifyTrack(); });
  AddCommandHandler(kSaveTracks, [this] { OnSaveTracks(); });
  RegisterCsvExport();
  AddCommandHandler(kSettings, [this] { OnSettings(); });
  AddCommandHandler(kApplyFilter, [this] { OnApplyFilter(); });
  AddCommandHandler(kFindBySky, [this] { OnFindBySky(); });
  AddCommandHandler(kFindByPixel, [this] { OnFindByPixel(); });
  AddCommandHandler(kAltAzStatistics,
                    [this] { review::ShowAltAzStatistics(GetSafeHwnd(), main_.FirstFrame()); });
  AddCommandHandler(kToggleAltAzFilter, [this] { OnToggleAltAzFilter(); });
  AddCommandHandler(kLoadStarCatalog, [this] { OnLoadStarCatalog(); });
  AddCommandHandler(kFindByEphemeris, [this] { OnFindByEphemeris(); });
  AddCommandHandler(kAutoMask, [this] { ApplyAutoMask(); });
  AddCommandHandler(kEvaluatePd, [this] { OnEvaluatePd(); });
  AddCommandHandler(kEvaluatePfa, [this] { OnEvaluatePfa(); });
  AddCommandHandler(kViewMetadata, [this] { OnViewMetadata(); });
  AddCommandHandler(kComputeConfidence, [this] { ComputeAllConfidence(CompletionSettings()); });
  AddCommandHandler(kLoadKnownObjects, [this] { OnLoadKnownObjects(); });
  AddMessageHandler(kMsgElementLoadEnd, [this](platform::Message& m) {
    OnElementMessage(m);
    return platform::LRESULT{0};
  });
  AddMessageHandler(review::kMsgKnownObjectProgressWindow, [this](platform::Message& m) {
    knownObjects_.ShowProgressWindow(m.lParam != 0);
    return platform::LRESULT{0};
  });
  AddMessageHandler(review::kMsgKnownObjectMatchDone, [this](platform::Message&) {
    OnKnownObjectMatchDone();
    return platform::LRESULT{0};
  });
  AddMessageHandler(kMsgExistingObservations, [this](platform::Message& m) {
    OnObservationsDownloaded(m);
    return platform::LRESULT{0};
  });
  AddMessageHandler(review::kMsgConfidenceWorkerDone, [this](platform::Message& m) {
    confidence_.OnWorkerDone(static_cast<int>(m.lParam));
    return platform::LRESULT{0};
  });
  AddMessageHandler(review::kMsgPostRunChain, [this](platform::Message& m) {
    OnPostRunChainStep(static_cast<int>(m.wParam));
    return platform::LRESULT{0};
  });
  AddMessageHandler(review::kMsgAutoRunStage, [this](platform::Message& m) {
    OnAutoRunStage(m.wParam);
    return platform::LRESULT{0};
  });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message&) -> platform::LRESULT {
    DeleteSelectedTracks();
    return 0;
  });
}

CTrackNavigatorDlg::~CTrackNavigatorDlg() {
  // The worker may wait for the main thread: keep it served until it ends.
  if (creatingObservations_) platform::WaitUntil([this] { return !creatingObservations_; });
  if (observationWorker_.joinable()) observationWorker_.join();
  if (csvExporting_) platform::WaitUntil([this] { return !csvExporting_; });
  if (csvWorker_.joinable()) csvWorker_.join();
  // The child windows call back into the navigator; they go first.
  filterWindow_.reset();
  settingsWindow_.reset();
}

void CTrackNavigatorDlg::DoDataExchange() {
  BindControl(kTrackList, list_);
}

bool CTrackNavigatorDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  review::LoadTrackNavigatorSettings(settings_);
  list_.SetNavigator(this);
  list_.InsertColumns();
  if (CMenu* menu = GetMenu())
    for (int id : kUnbuiltCommands) menu->EnableMenuItem(id, false);
  SetWindowText(GetWindowText() + SearchNote());
  RefreshList();
  AddControl(kTrackList, kStretch, kStretch, true);
  AddControl(kCounterText, kProportional, kMove, false);
  return true;
}

void CTrackNavigatorDlg::RefreshList() {
  if (Busy()) return;
  list_.DeleteAllItems();
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  review::MeasureListedTrackMotions(*first, main_.stackReferenceTime,
                                    FramePlateSolutions(main_.runFrames));
  int num = 1;
  for (TrackRecord& track : first->tracks) {
    track.Num = num++;
    if (track.filtered == 0) AddTrackRow(track);
  }
  UpdateCounterText();
  list_.ReapplySort();
}

void CTrackNavigatorDlg::AddTrackRow(TrackRecord& track) {
  const review::TrackRowContext context{GeometryOf(main_.FirstFrame()), distanceValid_,
                                        links_.knownObject};
  review::StoreSkyMotion(track, context.geometry);
  list_.AddRow(review::MakeTrackRowTexts(track, context), track);
}

void CTrackNavigatorDlg::UpdateCounterText() {
  const ImgFrame* first = main_.FirstFrame();
  const std::span<const TrackRecord> tracks =
      first ? std::span<const TrackRecord>(first->tracks) : std::span<const TrackRecord>();
  SetDlgItemText(kCounterText, review::TrackCounterText(tracks, GetSelectedTrack()) + SearchNote());
}

std::string CTrackNavigatorDlg::SearchNote() const {
  const TrackingProgress& search = main_.trackingProgress;
  return review::SearchEndNote({search.CutShort(), main_.runAborted, search.Estimate().percent});
}

TrackRecord* CTrackNavigatorDlg::GetSelectedTrack() const {
  return list_.TrackAt(list_.GetNextItem(-1, LVNI_SELECTED));
}

void CTrackNavigatorDlg::RememberSelectedTrack() {
  if (TrackRecord* track = GetSelectedTrack()) lastSelected_ = track;
}

void CTrackNavigatorDlg::OnItemChanged() {
  ++itemChanges_;
  if (selectionPending_) KillTimer(kTimerSelection);
  selectionPending_ = true;
  SetTimer(kTimerSelection, 1);
}

void CTrackNavigatorDlg::OnTimer(int id) {
  if (id != kTimerSelection) {
    CResizingDialog::OnTimer(id);
    return;
  }
  KillTimer(id);
  selectionPending_ = false;
  if (Busy()) return;
  if (selectionByProgram_) {
    selectionByProgram_ = false;
    return;
  }
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  lastSelected_ = list_.TrackAt(row);
  ShowTrack(false, row);
}

void CTrackNavigatorDlg::ShowTrack(bool select, int row) {
  if (Busy()) return;
  if (select) {
    selectionByProgram_ = true;
    const int changes = itemChanges_;
    for (int r = 0; r < list_.GetItemCount(); ++r) list_.SetItemState(r, 0, LVIS_SELECTED);
    list_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A selection that did not change sends no notice to swallow.
    if (itemChanges_ == changes) selectionByProgram_ = false;
  }
  UpdateCounterText();
  const ImgFrame* first = main_.FirstFrame();
  TrackRecord* track = GetSelectedTrack();
  if (!first || first->placeholder || !track) return;
  if (links_.showPositions) links_.showPositions(*track);
  if (links_.showCombine) links_.showCombine(*track);
  CImgViewerDlg* viewer = links_.openViewer ? links_.openViewer() : nullptr;
  if (!viewer) return;
  ShowFrameTimeSpan(*viewer);
  if (CBlinkStacksDlg* blink = links_.blinkStacks ? links_.blinkStacks() : nullptr)
    blink->PauseBlinking();
  viewer->LeaveStackDisplay();
  viewer->panels.ClearStackLabels();
  viewer->CenterOnPixel(track->X, track->Y);
  viewer->Redraw();
}

void CTrackNavigatorDlg::SelectNextTrack() {
  const int count = list_.GetItemCount();
  if (count == 0) return;
  const int current = std::max(list_.GetNextItem(-1, LVNI_SELECTED), 0);
  const int next = current + 1 < count ? current + 1 : 0;
  ShowTrack(true, next);
  SelectRow(next);
}

void CTrackNavigatorDlg::SelectPreviousTrack() {
  const int count = list_.GetItemCount();
  if (count == 0) return;
  const int current = std::max(list_.GetNextItem(-1, LVNI_SELECTED), 0);
  const int previous = current > 0 ? current - 1 : count - 1;
  ShowTrack(true, previous);
  SelectRow(previous);
}

void CTrackNavigatorDlg::SelectRow(int row) {
  if (row < 0 || row >= list_.GetItemCount()) return;
  list_.SelectRow(row);
}

void CTrackNavigatorDlg::ReselectLastTrack() {
  const int row = list_.RowOf(lastSelected_);
  if (row < 0) return;
  ShowTrack(true, row);
  SelectRow(row);
}

void CTrackNavigatorDlg::ApplyTrackFilter() {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  const review::TrackFilterMarks marks = review::FilterTracksBySavedFilter(first->tracks);
  for (std::size_t i = 0; i < first->tracks.size() && i < marks.hidden.size(); ++i)
    first->tracks[i].filtered = marks.hidden[i];
  RefreshList();
}

void CTrackNavigatorDlg::OnToggleAltAzFilter() {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  review::TrackFilterMarks marks;
  for (const TrackRecord& track : first->tracks) marks.hidden.push_back(track.filtered != 0);
  if (!altAzFilter_.Toggle(first, marks)) return;
  for (std::size_t i = 0; i < first->tracks.size() && i < marks.hidden.size(); ++i)
    first->tracks[i].filtered = marks.hidden[i];
  RefreshList();
}

void CTrackNavigatorDlg::MarkSelectedTracks() {
  if (ImgFrame* first = main_.FirstFrame())
    for (TrackRecord& track : first->tracks) track.marked = 0;
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (list_.GetItemState(row, LVIS_SELECTED) != 0)
      if (TrackRecord* track = list_.TrackAt(row)) track->marked = 1;
}

void CTrackNavigatorDlg::DeleteSelectedTracks() {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  if (RefuseWhileBusy()) return;
  const int firstSelected = std::max(list_.GetNextItem(-1, LVNI_SELECTED), 0);
  MarkSelectedTracks();
  list_.DeleteAllItems();   // no row may keep a record that goes
  lastSelected_ = nullptr;  // the records behind the erased ones move
  std::erase_if(first->tracks, [](const TrackRecord& t) { return t.marked != 0; });
  if (links_.verifyWindow) links_.verifyWindow(false);  // it points into the list
  RefreshList();
  lastSelected_ = list_.TrackAt(std::max(firstSelected - 1, 0));
  ReselectLastTrack();
}

bool CTrackNavigatorDlg::RefuseWhileBusy() {
  // A worker walks the list while busy.
  if (!Busy()) return false;
  platform::MessageBox(GetSafeHwnd(), kBusyText, "Error", platform::MB_OK);
  return true;
}

bool CTrackNavigatorDlg::Unattended() const {
  return main_.autoRunActive || main_.scriptRunActive;
}

void CTrackNavigatorDlg::ReportMessage(std::string_view text) {
  if (Unattended()) {
    main_.WriteAutoRunLog(text);
    return;
  }
  platform::MessageBox(GetSafeHwnd(), std::string(text), "Info", platform::MB_OK);
}

FilesWritten CTrackNavigatorDlg::SaveTrackFiles(std::string_view allPath,
                                                std::string_view knownPath,
                                                std::string_view otherPath, int maxCount) {
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return {};
  TrackFile file = review::LoadedSetTrackFile(main_, main_.trackListMetadata);
  file.tracks = first->tracks;
  std::string error;
  FilesWritten saved =
      file.SaveTrackList(allPath, knownPath, otherPath, error, maxCount, Unattended());
  if (!saved) ReportMessage(error);
  return saved;
}

void CTrackNavigatorDlg::OnSaveTracks() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kTrackFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  if (SaveTrackFiles(review::WithExportExtension(*chosen, ".trk"), {}, {}, -1))
    platform::MessageBox(GetSafeHwnd(), "Save OK", "Info", platform::MB_OK);
}

void CTrackNavigatorDlg::OnSettings() {
  settingsWindow_.reset();
  settingsWindow_ = std::make_unique<CSettingsTrackNavigatorDlg>(
      settings_, [this] { RefreshList(); }, this);
  settingsWindow_->Create();
  settingsWindow_->ShowWindow(SW_SHOW);
}

void CTrackNavigatorDlg::OnApplyFilter() {
  filterWindow_.reset();
  filterWindow_ = std::make_unique<CTrackFilterDlg>(this, [this] { ApplyTrackFilter(); });
  filterWindow_->Create();
  filterWindow_->ShowWindow(SW_SHOW);
}

void CTrackNavigatorDlg::ShowNearestTrack() {
  distanceValid_ = true;
  RefreshList();
  list_.Sort(kDistanceColumn, true);
  ShowTrack(true, 0);
  SelectRow(0);
}

void CTrackNavigatorDlg::ShowTrackNearestTo(double x, double y) {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  review::SetPixelDistances(first->tracks, x, y);
  ShowNearestTrack();
}

void CTrackNavigatorDlg::OnFindBySky() {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  const WCSSolution* plate = FirstFramePlate(first);
  if (!plate) {
    platform::MessageBox(GetSafeHwnd(),
                         "WCS coordinates must be present in the header of the first image",
                         "Error", platform::MB_OK);
    return;
  }
  CCustomObjectDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  review::SetSkyDistances(first->tracks, *plate, dlg.Ra(), dlg.Dec());
  ShowNearestTrack();
}

void CTrackNavigatorDlg::OnFindByPixel() {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  CCustomObjectPixelDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  ShowTrackNearestTo(dlg.Pixel().x, dlg.Pixel().y);
}
