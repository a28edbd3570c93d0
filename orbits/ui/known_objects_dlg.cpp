/*
 * Keeps one vector of orbit records and shows it as list rows, overlay marks, CSV files and
 * tracks. Opening the window starts a position computation; its answer arrives as a message, is
 * reduced to the objects inside the first frame, then marked by the filter and put into the list.
 * Rows hold raw pointers into that vector, so the list must be emptied before the vector changes.
 * Filtering and toggling only set bits in a record's display flags, which the list, the overlay
 * and the export read. Changes to the view settings go through one routine that updates the menu,
 * redraws the viewer where needed and saves them.
 */
#include "orbits/ui/known_objects_dlg.h"

#include <QTreeWidget>
#include <cmath>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/positional_astronomy.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/known_object_match.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "orbits/orbit_exchange_record.h"
#include "orbits/position_request.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "reports/existing_observations.h"
#include "resources/resource_tables.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kContextMenu = 410;
constexpr int kExport = 34540;
constexpr int kOffsetFirst = 34520;
constexpr int kAutoStack = 34509, kSortPa = 34510, kStackAll = 34511;
constexpr int kApplyFilter = 34530, kOptions = 34531, kToggleSelected = 34532, kResetToggle = 34533;
constexpr int kMenuToggle = 34550, kViewStacked = 34551, kDownload = 34552, kDownloadNeocp = 34553,
              kApplyObject = 34554, kAddToNavigator = 34555;
constexpr const char* kCsvFilter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";

// Ties a menu command to the settings byte it flips. Registration and the check marks both walk
// the table below, so a new entry gets its handler and its check mark together.
struct DisplayFlagCommand {
  int id;
  std::uint8_t KnownObjectsViewSettings::*flag;
};
constexpr DisplayFlagCommand kDisplayFlags[] = {
    {34500, &KnownObjectsViewSettings::overlay},
    {34501, &KnownObjectsViewSettings::designation},
    {34502, &KnownObjectsViewSettings::magnitude},
    {34503, &KnownObjectsViewSettings::distance},
    {34504, &KnownObjectsViewSettings::speed},
    {34505, &KnownObjectsViewSettings::positionAngle},
    {34506, &KnownObjectsViewSettings::endpoints},
    {34507, &KnownObjectsViewSettings::currentPos},
    {34508, &KnownObjectsViewSettings::lines},
    {kAutoStack, &KnownObjectsViewSettings::autoStack},
};

bool PlateSolved(const ImgFrame* frame) {
  return frame && frame->plateSolutionValid();
}

// Both rates must be set for a position to move along the motion.
double Along(double dt, double rate) {
  // A rate is time per pixel, so time divided by rate gives pixels: 30 seconds at 10 seconds per
  // pixel is a shift of 3. A zero rate yields no shift instead of a division by zero.
  return rate == 0.0 ? 0.0 : dt / rate;
}

// Halves move away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3, where a plain
// floor(v + 0.5) would give -2.
double RoundHalfAway(double v) {
  return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

}  // namespace

// ---- the list ----

CMyKnownListCtrl::CMyKnownListCtrl() {
  // The owner is set only when the dialog initialises, so the handlers here test it and do nothing
  // without one.
  AddCommandHandler(kMenuToggle, [this] {
    if (owner_) owner_->ToggleSelected();
  });
  AddCommandHandler(kViewStacked, [this] {
    const std::vector<int> rows = owner_ ? owner_->SelectedRows() : std::vector<int>{};
    // With several rows selected, only the topmost one is stacked.
    if (!rows.empty())
      if (const OrbitRecord* r = RecordAt(rows.front())) owner_->ShowStackedImage(*r);
  });
  AddCommandHandler(kDownload, [this] {
    if (owner_) owner_->QueryObservations(0);
  });
  AddCommandHandler(kDownloadNeocp, [this] {
    if (owner_) owner_->QueryObservations(1);
  });
  AddCommandHandler(kApplyObject, [this] {
    if (owner_) owner_->ApplyObjectInformation();
  });
  AddCommandHandler(kAddToNavigator, [this] {
    if (owner_) owner_->AddSelectedToTrackNavigator();
  });
}

CMyKnownListCtrl::~CMyKnownListCtrl() = default;

// The pointer leads into the dialog's record vector and is valid only until that vector is cleared
// or refilled, so callers should not keep it. A row outside the list gives null.
OrbitRecord* CMyKnownListCtrl::RecordAt(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<OrbitRecord*>(GetItemData(row));
}

int CMyKnownListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  // The sort setting is read at each comparison, so a change takes effect with the next sort and
  // needs no copy in the list.
  const bool plain = owner_ && owner_->Settings().plainPaSort != 0;
  return CompareKnownObjects(reinterpret_cast<const OrbitRecord*>(data1),
                             reinterpret_cast<const OrbitRecord*>(data2), column, plain);
}

COLORREF CMyKnownListCtrl::OnGetCellBkColor(int row, int column) {
  const OrbitRecord* r = RecordAt(row);
  // The toggle colour wins over whatever the base class would choose for the row.
  if (r && (r->displayFlags & kKnownToggled)) return kToggledColour;
  return CMyListCtrlMFC::OnGetCellBkColor(row, column);
}

void CMyKnownListCtrl::PreSubclassWindow() {
  // Without the template contextMenu_ stays null, and PrepareContextMenu then returns null so that
  // no popup is shown.
  if (const auto* items = resources::FindMenuTemplate(kContextMenu))
    contextMenu_ = CMenu::CreatePopupMenu(*items);
  RouteContextMenuRequests(*this);
  CMyListCtrlMFC::PreSubclassWindow();
}

CMenu* CMyKnownListCtrl::PrepareContextMenu() {
  CMenu* popup = contextMenu_ ? contextMenu_->GetSubMenu(0) : nullptr;
  if (!popup) return nullptr;
  // The download commands need exactly one row, the same condition QueryObservations checks before
  // it calls its hook.
  const bool one = GetSelectedCount() == 1;
  popup->EnableMenuItem(kDownload, one);
  popup->EnableMenuItem(kDownloadNeocp, one);
  return popup;
}

void CMyKnownListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  // A negative row means the request belongs to no row, so no menu appears.
  if (ContextMenuRowAt(*this, screen, at) < 0) return;
  if (CMenu* popup = PrepareContextMenu()) popup->TrackPopupMenu(at, this);
}

// ---- the window ----

CKnownObjectsDlg::CKnownObjectsDlg(CSkyloomDlg& main, CWnd* parent, PositionStarter starter,
                                   KnownObjectsHooks hooks)
    : CResizingDialog(kKnownObjectsPlacementVersion, kKnownObjectsTemplate, parent),
      main_(main),
      starter_(std::move(starter)),
      hooks_(std::move(hooks)) {
  RegisterCommands();
  AddNotifyHandler(kKnownObjectsList, LVN_ITEMCHANGED, [this] {
    // One click can change several items, since the old row loses its selection and the new one
    // gains it. Restarting a single timer on each notification lets OnTimer act once, on the
    // settled selection.
    if (timerPending_) KillTimer(kTimerSelection);
    timerPending_ = true;
    SetTimer(kTimerSelection, 1);
  });
  AddMessageHandler(kMsgElementLoadEnd, [this](platform::Message& m) -> platform::LRESULT {
    if (m.lParam != kPositionsComputed) return 0;
    // The request arrives either attached to the message or as a bare pointer in wParam. It is
    // only borrowed here and is not freed by this handler.
    auto* request = m.data ? static_cast<PositionRequest*>(m.data.get())
                           : reinterpret_cast<PositionRequest*>(m.wParam);
    if (request) OnPositionsComputed(*request);
    return 0;
  });
  AddMessageHandler(kMsgObservationsDownloaded, [this](platform::Message& m) -> platform::LRESULT {
    OnObservationsDownloaded(m);
    return 0;
  });
}

CKnownObjectsDlg::~CKnownObjectsDlg() = default;

void CKnownObjectsDlg::RegisterCommands() {
  for (const DisplayFlagCommand& c : kDisplayFlags)
    AddCommandHandler(c.id, [this, flag = c.flag] { ToggleDisplayFlag(flag); });
  // The filter command is kept out of the table because it must also mark the records again. The
  // flag is flipped first, since ApplyFilter reads it.
  AddCommandHandler(kApplyFilter, [this] {
    ToggleDisplayFlag(&KnownObjectsViewSettings::applyFilter);
    ApplyFilter();
  });
  // Offset commands are numbered consecutively from kOffsetFirst in table order: index 5 is
  // command 34525. UpdateMenuChecks builds the ids the same way, so the order of kLabelOffsets
  // must match the menu.
  for (std::size_t i = 0; i < std::size(kLabelOffsets); ++i)
    AddCommandHandler(kOffsetFirst + static_cast<int>(i),
                      [this, offset = kLabelOffsets[i]] { SetLabelOffset(offset); });
  // Sorting concerns only the list, so the viewer is not redrawn. The rows keep their present
  // order until the next sort.
  AddCommandHandler(kSortPa, [this] {
    settings_.plainPaSort = settings_.plainPaSort ? 0 : 1;
    SettingsChanged(false);
  });
  AddCommandHandler(kStackAll, [this] {
    // Only bit 0 changes and the other bits are kept. Set, it limits stacking to the selected
    // frames; clear, it stacks the whole set.
    settings_.stackOptions ^= 1;
    SettingsChanged(true);
  });
  AddCommandHandler(kOptions, [this] {
    if (hooks_.openFilterOptions) hooks_.openFilterOptions();
  });
  AddCommandHandler(kToggleSelected, [this] { ToggleSelected(); });
  AddCommandHandler(kResetToggle, [this] { ResetToggle(); });
  AddCommandHandler(kExport, [this] { OnExportCommand(); });
}

void CKnownObjectsDlg::DoDataExchange() {
  BindControl(kKnownObjectsList, list_);
}

bool CKnownObjectsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  settings_ = KnownObjectsViewSettings{};
  LoadKnownObjectsViewSettings(settings_);
  const CSkyloomWnd* window = SkyloomWndOf(&main_);
  // Must be known before the positions arrive, because OnPositionsComputed uses it to decide
  // whether to write the file and end the job. A job is taken up only when the image viewer is
  // open.
  csvRequested_ = window && window->ImageViewer() && main_.knownObjectsJob.active;
  list_.SetOwner(this);
  for (int c = 0; c < kKnownListColumns; ++c)
    list_.InsertColumn(c, kKnownListColumnTable[c].heading, kKnownListColumnTable[c].width);
  AddControl(kKnownObjectsList, kStretch, kStretch, true);
  RequestPositions();
  ApplyFilter();
  UpdateMenuChecks();
  return true;
}

// Collects everything the computation needs into a self-contained request and returns without
// waiting; the results come back through the kMsgElementLoadEnd handler. Without a plate-solved
// first frame or a starter nothing is sent.
bool CKnownObjectsDlg::RequestPositions() {
  const ImgFrame* first = main_.FirstFrame();
  if (!PlateSolved(first) || !starter_) return false;
  // Relies on runFrames not being empty whenever there is a first frame.
  const ImgFrame& last = *main_.runFrames.back();
  KnownObjectSettings known;
  LoadKnownObjectSettings(known);
  auto request = std::make_unique<PositionRequest>();
  request->notifyWindow = GetSafeHwnd();
  request->frame.wcs = first->plateSolution();
  request->frame.width = first->width();
  request->frame.height = first->height();
  // The diagonal stays unset when the field size cannot be determined.
  if (const auto field = GetImageFieldSize(*first))
    request->frame.fieldDiagonalArcmin = field->diagonal;
  if (main_.activeObservatoryFlag) request->observatory = main_.observatory;
  request->timing = main_.ActiveTiming();
  request->stackedSet = main_.stackedSet;
  request->searchMargin = known.searchMargin;
  request->firstTime = first->obsTime();
  request->lastTime = last.obsTime();
  request->firstExposure = first->exposure();
  request->lastExposure = last.exposure();
  request->largerCometWindow = known.largerCometWindow != 0;
  request->precise = known.precisePositions != 0;
  request->instancesMinusOne = known.findOrbInstancesMinusOne;
  request->kind = kPositionRequestKnownObjects;
  // Ownership of the request passes to the starter, so it must not be touched after this call.
  return starter_(std::move(request));
}

// Replaces the whole record set with the new results. The steps are ordered: rows go before the
// records they point to, the requested file is written before the filter is applied, and the job
// is ended last, once the list is up to date.
void CKnownObjectsDlg::OnPositionsComputed(PositionRequest& request) {
  std::vector<OrbitRecord> converted;
  ExchangeListToOrbitRecords(converted, request.results);
  request.results.clear();
  // The rows hold pointers into records_, so they have to go before the vector is cleared.
  list_.DeleteAllItems();
  records_.clear();
  const ImgFrame* first = main_.FirstFrame();
  for (OrbitRecord& r : converted) {
    // Variant elements are left out, and without a first frame no record can be placed, so none is
    // kept.
    if (r.elementType == kElementsVariant || !first) continue;
    const std::optional<FramePixel> pixel =
        IsSkyPositionInImage(*first, r.computedRa, r.computedDec);
    // The object lies outside the first frame or has no usable position.
    if (!pixel) continue;
    r.pixelX = pixel->x;
    r.pixelY = pixel->y;
    TrimNameAtParen(r.name);
    records_.push_back(std::move(r));
  }
  // Without a pending request the write is skipped and the result counts as success. The file
  // holds all records kept above, whatever the filter would hide.
  const bool written = !csvRequested_ || WriteRequestedCsv(records_);
  ApplyFilter();
  if (csvRequested_) FinishCsvRequest(written ? 0 : 1);
}

// Builds the full text in memory and writes it in one call. Rows are numbered from 1, and an empty
// list still produces a file with the header alone.
bool CKnownObjectsDlg::WriteRequestedCsv(std::span<const OrbitRecord> records) {
  std::string csv(kKnownObjectsRequestedCsvHeader);
  int item = 0;
  for (const OrbitRecord& r : records) csv += KnownObjectRequestedCsvRow(r, ++item);
  const std::string& path = main_.knownObjectsJob.outputPath;
  const auto problem = WriteWholeFile(path, csv, CouldNotWriteText(path));
  if (problem) platform::MessageBox(GetSafeHwnd(), *problem, "Error", platform::MB_OK);
  return !problem;
}

void CKnownObjectsDlg::FinishCsvRequest(int exitCode) {
  // Both flags are cleared before anyone is told, so a later set of results does not write the
  // file again.
  csvRequested_ = false;
  main_.knownObjectsJob.active = false;
  // A script is only woken and gets no exit code; a command-line job passes the code on to the
  // main window.
  if (main_.knownObjectsJob.byScript) {
    main_.WakePluginWaiters();
  } else if (CSkyloomWnd* window = SkyloomWndOf(&main_)) {
    window->EndCommandLineJob(exitCode);
  }
}

void CKnownObjectsDlg::ApplyFilter() {
  KnownObjectFilter filter;
  const bool on = settings_.applyFilter != 0;
  if (on) LoadKnownObjectFilter(filter);
  // A null filter stands for a switched-off one and leaves no record hidden. Records are only
  // marked, never removed, so switching the filter off brings them back without a new computation.
  MarkFilteredKnownObjects(records_, on ? &filter : nullptr);
  RefreshList();
}

// Rebuilds the rows from records_ and skips the filtered ones. Without a plate-solved first frame
// the list is left empty, but the viewer is still redrawn.
void CKnownObjectsDlg::RefreshList() {
  list_.DeleteAllItems();
  const ImgFrame* first = main_.FirstFrame();
  if (PlateSolved(first)) {
    int item = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
      OrbitRecord& r = records_[i];
      if (r.displayFlags & kKnownFilteredOut) continue;
      // Recomputed on each refresh, so the pixel position follows the frame's present plate
      // solution.
      const PixelPosition p = first->plateSolution().SkyToPixel(r.computedRa, r.computedDec);
      r.pixelX = p.x;
      r.pixelY = p.y;
      // The low bits keep the index in records_, which counts hidden records too, while the
      // visible number does not. If the second and third of four records are hidden, the fourth is
      // shown as 2 but stores index 3.
      r.displayFlags = (r.displayFlags & ~kKnownListIndexMask) | static_cast<std::uint32_t>(i);
      const auto texts = KnownObjectRowTexts(r, ++item);
      const int row = list_.InsertItem(list_.GetItemCount(), texts[0]);
      // The address stays good because records_ does not grow while rows exist.
      list_.SetItemData(row, reinterpret_cast<std::intptr_t>(&r));
      for (int c = 1; c < kKnownListColumns; ++c) list_.SetItemText(row, c, texts[c]);
    }
  }
  RedrawViewer();
}

void CKnownObjectsDlg::UpdateMenuChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  for (const DisplayFlagCommand& c : kDisplayFlags) menu->CheckMenuItem(c.id, settings_.*c.flag);
  menu->CheckMenuItem(kApplyFilter, settings_.applyFilter != 0);
  for (std::size_t i = 0; i < std::size(kLabelOffsets); ++i)
    menu->CheckMenuItem(kOffsetFirst + static_cast<int>(i),
                        settings_.labelOffset == kLabelOffsets[i]);
  // This mark and the next are inverted: a clear bit means that all frames are stacked, and a zero
  // plainPaSort means that position angles are not sorted by plain value.
  menu->CheckMenuItem(kStackAll, (settings_.stackOptions & 1) == 0);
  menu->CheckMenuItem(kSortPa, settings_.plainPaSort == 0);
}

void CKnownObjectsDlg::ToggleDisplayFlag(std::uint8_t KnownObjectsViewSettings::*flag) {
  // Any nonzero value counts as on and becomes 0, so the byte holds 0 or 1 after a toggle.
  settings_.*flag = settings_.*flag ? 0 : 1;
  SettingsChanged(true);
}

void CKnownObjectsDlg::SetLabelOffset(std::uint32_t offset) {
  settings_.labelOffset = offset;
  SettingsChanged(true);
}

// Common end of a settings change. It saves at once, so nothing depends on how the window is
// closed.
void CKnownObjectsDlg::SettingsChanged(bool redraw) {
  UpdateMenuChecks();
  if (redraw) RedrawViewer();
  SaveKnownObjectsViewSettings(settings_);
}

void CKnownObjectsDlg::RedrawViewer() const {
  const CSkyloomWnd* window = SkyloomWndOf(&main_);
  if (CImgViewerDlg* viewer = window ? window->ImageViewer() : nullptr) viewer->Redraw();
}

std::vector<int> CKnownObjectsDlg::SelectedRows() const {
  std::vector<int> rows;
  // Each search starts after the row passed in, so -1 begins at the top and the rows come out in
  // ascending order. A negative answer ends the loop.
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

void CKnownObjectsDlg::ToggleSelected() {
  // The bit is flipped row by row, so a mixed selection swaps its states instead of becoming
  // uniform.
  for (int row : SelectedRows())
    if (OrbitRecord* r = list_.RecordAt(row)) r->displayFlags ^= kKnownToggled;
  // Repainting is enough, as toggled rows stay listed; rebuilding would delete the rows and the
  // selection with them.
  list_.RedrawItems();
  RedrawViewer();
}

void CKnownObjectsDlg::ResetToggle() {
  // Runs over the records rather than the rows, so toggles on records hidden by the filter are
  // cleared too.
  for (OrbitRecord& r : records_) r.displayFlags &= ~kKnownToggled;
  RefreshList();
}

// Returns one mark per record in the order of records_. Filtered and toggled records are not
// dropped but get flags 1, so a mark's index still matches its record.
std::vector<KnownObjectMark> CKnownObjectsDlg::OverlayMarks() const {
  std::vector<KnownObjectMark> marks;
  for (const OrbitRecord& r : records_) {
    KnownObjectMark m;
    m.flags = (r.displayFlags & (kKnownFilteredOut | kKnownToggled)) ? 1 : 0;
    m.x = r.pixelX;
    m.y = r.pixelY;
    m.speed = r.computedSpeed;
    m.positionAngle = r.computedAngle;
    m.magnitude = r.computedMagnitude;
    m.diValue = r.computedDistance;
    m.designation = r.numberText;
    m.name = r.name;
    marks.push_back(std::move(m));
  }
  return marks;
}

KnownObjectLabelOptions CKnownObjectsDlg::LabelOptions() const {
  KnownObjectLabelOptions o;
  o.name = settings_.designation != 0;
  o.magnitude = settings_.magnitude != 0;
  o.di = settings_.distance != 0;
  o.speed = settings_.speed != 0;
  o.positionAngle = settings_.positionAngle != 0;
  o.offset = static_cast<int>(settings_.labelOffset);
  return o;
}

// ---- selection, centring and stacking ----

void CKnownObjectsDlg::OnTimer(int id) {
  if (id != kTimerSelection) return CResizingDialog::OnTimer(id);
  // The timer is used as a one-shot and is stopped before the work starts.
  KillTimer(kTimerSelection);
  timerPending_ = false;
  const std::vector<int> rows = SelectedRows();
  const OrbitRecord* r = rows.empty() ? nullptr : list_.RecordAt(rows.front());
  if (!r) return;
  if (settings_.autoStack) {
    ShowStackedImage(*r);
  } else {
    CenterOnObject(*r);
  }
}

// Turns speed and position angle into time per pixel along x and y, using the scale, orientation
// and flip of the first frame. Empty only when there is no first frame, so a value here also
// assures callers that one exists.
std::optional<std::pair<double, double>> CKnownObjectsDlg::MotionRates(const OrbitRecord& r) const {
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return std::nullopt;
  const MotionVector m =
      SpeedPAToMotionVector({r.computedSpeed, r.computedAngle}, first->pixelScale(),
                            first->orientation(), first->flipped());
  return std::pair{m.rateX, m.rateY};
}

namespace {

// Mid time of frames a to b of the set by the active observatory's time reference.
double MidTime(const CSkyloomDlg& main, const ImgFrame& a, const ImgFrame& b) {
  // Passing the same frame as a and b gives the mid time of that single frame.
  const ObservationTiming timing = main.ActiveTiming();
  return ComputeObservationMidTime(a.obsTime(), b.obsTime(), a.exposure(), b.exposure(), timing,
                                   main.stackedSet, timing);
}

}  // namespace

// The stored pixel position belongs to the mid time of the whole set, so it is moved along the
// object's motion to the mid time of the frame on view.
void CKnownObjectsDlg::CenterOnObject(const OrbitRecord& r) {
  CSkyloomWnd* window = SkyloomWndOf(&main_);
  CImgViewerDlg* viewer = window ? window->ImageViewer() : nullptr;
  const auto rates = MotionRates(r);
  if (!viewer || !rates) return;
  CImageManagerDlg* manager = window->ImageManager();
  if (manager) manager->StopAnimation();
  int index = viewer->firstIndex;
  // A range or a stack has no single time to move the object to, so the first frame is used
  // instead.
  if (viewer->firstIndex != viewer->lastIndex || viewer->layers.hasStacks) {
    if (manager) manager->SelectRange(0, 1, true);
    index = 0;
  }
  const ImgFrame* shown = viewer->FrameAt(index);
  if (!shown) return;
  // If the set's mid time is 100 and the shown frame's is 40, dt is -60; at 20 per pixel the
  // centre moves back by 3 pixels.
  const double dt =
      MidTime(main_, *shown, *shown) - MidTime(main_, *main_.FirstFrame(), *main_.runFrames.back());
  viewer->CenterOnPixel(r.pixelX + Along(dt, rates->first), r.pixelY + Along(dt, rates->second));
  viewer->Redraw();
}

void CKnownObjectsDlg::ShowStackedImage(const OrbitRecord& r) {
  CSkyloomWnd* window = SkyloomWndOf(&main_);
  CImgViewerDlg* viewer = window ? window->ImageViewer() : nullptr;
  const ImgFrame* first = main_.FirstFrame();
  const auto rates = MotionRates(r);
  if (!viewer || !rates || !PlateSolved(first)) return;
  CImageManagerDlg* manager = window->ImageManager();
  if (manager) manager->StopAnimation();
  const bool selectedOnly = (settings_.stackOptions & 1) != 0;
  std::vector<int> frames;
  // Without an image manager there is no selection to read, and the list of frames covers the
  // whole set.
  if (selectedOnly && manager) {
    std::vector<std::int32_t> mask(main_.runFrames.size(), 0);
    int firstSelected = -1, lastSelected = -1;
    manager->GetSelectedIndices(mask, firstSelected, lastSelected);
    for (std::size_t i = 0; i < mask.size(); ++i)
      if (mask[i]) frames.push_back(static_cast<int>(i));
  } else {
    for (std::size_t i = 0; i < main_.runFrames.size(); ++i) frames.push_back(static_cast<int>(i));
  }
  // The start and end rates are equal, so the motion is uniform over the set.
  const StackMotion motion{rates->first, rates->second, rates->first, rates->second};
  viewer->MakeMotionStack(motion, !selectedOnly, false);
  PixelPosition p = first->plateSolution().SkyToPixel(r.computedRa, r.computedDec);
  // The computed position is for the middle of the whole set, while a stack of selected frames is
  // centred on its own mid time. With a set mid time of 20, a selection mid time of 35 and a rate
  // of 5 per pixel, the shift is 3 pixels. With no frame selected the position stays as computed.
  if (selectedOnly && !frames.empty()) {
    const double dt =
        MidTime(main_, *main_.runFrames[frames.front()], *main_.runFrames[frames.back()]) -
        MidTime(main_, *first, *main_.runFrames.back());
    p.x += Along(dt, rates->first);
    p.y += Along(dt, rates->second);
  }
  viewer->CenterOnPixel(p.x, p.y);
  viewer->Redraw();
}

// ---- export ----

void CKnownObjectsDlg::OnExportCommand() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kCsvFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  // The chosen extension is replaced, so list.txt is written as list.csv.
  const std::string path = RemoveExtension(*chosen) + ".csv";
  // A failed write has already shown its own box in ExportCsv.
  if (!ExportCsv(path)) return;
  if (platform::MessageBox(GetSafeHwnd(), "File saved OK\r\nWould you like to open it?", "Info",
                           platform::MB_YESNO) == platform::IDYES)
    ShellOpen(path);
}

// Writes the records the filter leaves visible, in the order of records_ and not in the sorted
// order of the list. Toggled records are included. Returns false without a box when the first
// frame has no plate solution.
bool CKnownObjectsDlg::ExportCsv(const std::string& path) {
  const ImgFrame* first = main_.FirstFrame();
  if (!PlateSolved(first)) return false;
  std::string csv(kKnownObjectsExportCsvHeader);
  for (OrbitRecord& r : records_) {
    if (r.displayFlags & kKnownFilteredOut) continue;
    const PixelPosition p = first->plateSolution().SkyToPixel(r.computedRa, r.computedDec);
    r.pixelX = p.x;
    r.pixelY = p.y;
    csv += KnownObjectExportCsvRow(r);
  }
  const auto problem = WriteWholeFile(path, csv, "Unable to open file for writing");
  if (problem) platform::MessageBox(GetSafeHwnd(), *problem, "Error", platform::MB_OK);
  return !problem;
}

// ---- context-menu commands ----

void CKnownObjectsDlg::AddSelectedToTrackNavigator() {
  ImgFrame* first = main_.FirstFrame();
  CSkyloomWnd* window = SkyloomWndOf(&main_);
  if (!first || !window) return;
  const ImgFrame& last = *main_.runFrames.back();
  // Here the mid time is the observation time plus half the exposure, without the observatory's
  // time reference that MidTime uses.
  const double firstMid = first->obsTime() + first->exposure() / 2;
  const double lastMid = last.obsTime() + last.exposure() / 2;
  // The step from the set's mid time back to the first frame, because the track is stored on that
  // frame. Mid times of 100 and 300 give 100 - 200 = -100; at 40 per pixel that is -2.5, rounded
  // to -3 pixels.
  const double dt = firstMid - (firstMid + lastMid) / 2;
  for (int row : SelectedRows()) {
    const OrbitRecord* r = list_.RecordAt(row);
    const auto rates = r ? MotionRates(*r) : std::nullopt;
    if (!rates) continue;
    double x = r->pixelX, y = r->pixelY;
    if (rates->first != 0.0 && rates->second != 0.0) {
      x += RoundHalfAway(dt / rates->first);
      y += RoundHalfAway(dt / rates->second);
    }
    // The track keeps its own copy: it outlives this window.
    const OrbitRecord& kept = main_.trackKnownObjects.emplace_back(*r);
    TrackRecord track;
    track.RateX = track.RateXEnd = rates->first;
    track.RateY = track.RateYEnd = rates->second;
    track.X = static_cast<std::int32_t>(x);
    track.Y = static_cast<std::int32_t>(y);
    // The track holds a pointer into trackKnownObjects, so that container must keep its elements
    // in place when more are added.
    track.knownObject = &kept;
    track.knownObjectSpeed = kept.computedSpeed;
    track.knownObjectPA = kept.computedAngle;
    track.knownObjectMag = kept.computedMagnitude;
    first->tracks.push_back(track);
  }
  // An open navigator must be refreshed to show the new tracks; otherwise one is opened.
  CTrackNavigatorDlg* navigator = window->TrackNavigator();
  if (navigator) {
    navigator->RefreshList();
  } else {
    navigator = window->OpenTrackNavigator();
  }
  window->ShowTrackCombine();
  window->ShowTrackPositions();
  if (!navigator) return;
  // Tracks were appended, so the last row is taken as the newest.
  const int lastRow = navigator->List().GetItemCount() - 1;
  navigator->ShowTrack(true, lastRow);
  navigator->SelectRow(lastRow);
}

// Needs exactly one selected row. The object is named by its label text, built from a mark that
// carries only number and name; the answer arrives later as a message.
void CKnownObjectsDlg::QueryObservations(int neocp) {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1 || !hooks_.queryObservations) return;
  const OrbitRecord* r = list_.RecordAt(rows.front());
  if (!r) return;
  KnownObjectMark object;
  object.designation = r->numberText;
  object.name = r->name;
  hooks_.queryObservations(KnownObjectLabelText(object), neocp);
}

void CKnownObjectsDlg::ApplyObjectInformation() {
  const std::vector<int> rows = SelectedRows();
  const OrbitRecord* r = rows.empty() ? nullptr : list_.RecordAt(rows.front());
  if (r && hooks_.applyObject) hooks_.applyObject(*r);
}

void CKnownObjectsDlg::OnObservationsDownloaded(const platform::Message& answer) {
  // Only a zero wParam, the sign of failure, leads to a box; success shows nothing here.
  if (!answer.wParam)
    platform::MessageBox(GetSafeHwnd(), DownloadFailedText(answer), "Error", platform::MB_OK);
}
