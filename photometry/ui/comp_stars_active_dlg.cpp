/*
 * Keeps the list of active comparison stars, measures them on the run's frames with worker threads
 * and graphs the result. Generate Data copies the stars and other inputs, and each thread writes
 * into a shared table under a lock and posts its progress. The window's message handler counts the
 * threads out, and the last one leads to the table being split into one series per star. Entries,
 * series and the rows' item data are tied together by entry index, so code that changes the
 * entries has to keep series_ in step. Changes made through the menus are refused while measuring.
 */
#include "photometry/ui/comp_stars_active_dlg.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "photometry/comp_star_observation.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "shell/main_dialog_measurement.h"
#include "shell/main_dialog_star_catalog.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1544, kGraph = 1518, kSelectionTimer = 42;
constexpr int kExport = 33429, kImport = 33430, kExit = 32771, kGenerate = 33338;
constexpr int kSetCheck = 33786, kSetComp = 33788, kRemove = 33349, kDeleteKey = 32829;
// The position in this array is the graph mode that gets stored and later cast to
// CompStarGraphMode, so the order must follow that enum: 33347, at index 2, selects mode 2.
constexpr int kModeIds[] = {33336, 33335, 33347, 33435, 33437};
// The position is the stored scaling: 1 gives a fixed range of 1.0, 2 gives 2.0, and 0 sets no
// fixed range.
constexpr int kScalingIds[] = {33339, 33340, 33342};
constexpr int kIdentColumn = 6, kIdentWidth = 80;
constexpr COLORREF kCheckStarBackground = RGB(255, 201, 14);
constexpr const char* kFilter = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char* kBusy = "Please wait for processing to finish";

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50}, {"RA", 75},    {"DE", 75},
                               {"Mag", 55}, {"(B-V)", 55}, {"(V-R)", 55}};

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Bands are held in thousandths of a magnitude and 0 means no value, so a missing band gives no
// colour at all. For example, 1250 and 600 give 1.250 - 0.600 = 0.65.
std::optional<double> Colour(const ComparisonEntry& e, int first, int second) {
  if (e.bandMilli[first] == 0 || e.bandMilli[second] == 0) return std::nullopt;
  return e.bandMilli[first] / 1000.0 - e.bandMilli[second] / 1000.0;
}

void ErrorBox(CWnd& owner, const char* text, const char* caption = "Error") {
  platform::MessageBox(owner.GetSafeHwnd(), text, caption,
                       platform::MB_OK | platform::MB_ICONERROR);
}

}  // namespace

// The check star colour is dropped while a measurement runs, and also as long as the owner hasn't
// set both callbacks; the base class then decides.
COLORREF CMyActiveCompStarListCtrl::OnGetCellBkColor(int row, int column) {
  if (busy && !busy() && isCheckStar && row >= 0 && isCheckStar(static_cast<std::size_t>(row)))
    return kCheckStarBackground;
  return CMyListCtrlMFC::OnGetCellBkColor(row, column);
}

CCompStarsActiveDlg::CCompStarsActiveDlg(CSkyloomDlg* main, CompStarsActiveLinks links,
                                         CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), main_(main), links_(std::move(links)) {
  RegisterCommands();
}

// The threads use this object's members, so they must end before those are destroyed. Nothing
// tells them to stop early: destruction waits until their remaining frames are done.
CCompStarsActiveDlg::~CCompStarsActiveDlg() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void CCompStarsActiveDlg::RegisterCommands() {
  AddCommandHandler(kExport, [this] { Export(); });
  AddCommandHandler(kImport, [this] { Import(); });
  AddCommandHandler(kExit, [this] { OnCancel(); });
  AddCommandHandler(kGenerate, [this] { OnGenerateData(); });
  for (int m = 0; m < 5; ++m) AddCommandHandler(kModeIds[m], [this, m] { SetMode(m); });
  for (int s = 0; s < 3; ++s) AddCommandHandler(kScalingIds[s], [this, s] { SetScaling(s); });
  AddCommandHandler(kSetCheck, [this] { SetCheckStars(true); });
  AddCommandHandler(kSetComp, [this] { SetCheckStars(false); });
  AddCommandHandler(kRemove, [this] { RemoveSelected(); });
  // This id arrives as a message and not as a command, so it needs its own handler beside the
  // menu's kRemove.
  AddMessageHandler(kDeleteKey, [this](platform::Message&) -> platform::LRESULT {
    RemoveSelected();
    return 0;
  });
  // Selecting several rows sends one notification per changed item. Restarting the timer each time
  // folds such a burst into a single DrawGraph, run from OnTimer.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    if (timerPending_) KillTimer(kSelectionTimer);
    timerPending_ = true;
    SetTimer(kSelectionTimer, 1);
  });
  AddMessageHandler(kMsgProgress, [this](platform::Message& m) { return OnProgress(m); });
}

void CCompStarsActiveDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kGraph, graph_);
}

bool CCompStarsActiveDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  graph_settings_ = LoadCompStarGraphSettings();
  list_.busy = [this] { return Measuring(); };
  // The row shown isn't the entry's index once the list is sorted, so the entry is found through
  // the item data. The range check covers rows that have no matching entry.
  list_.isCheckStar = [this](std::size_t row) {
    const std::intptr_t index = list_.GetItemData(static_cast<int>(row));
    return index >= 0 && static_cast<std::size_t>(index) < stars_.entries().size() &&
           (stars_.entries()[static_cast<std::size_t>(index)].flags & kCompStarCheck) != 0;
  };
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  list_.InsertColumn(kIdentColumn, "Ident", 0);  // shown while an entry has an ident
  AddControl(kList, kKeep, kStretch, false);
  AddControl(kGraph, kStretch, kStretch, false);
  graph_.pickMode = 0;
  // A pick may come without a point, and the link may be unset; both are ignored.
  graph_.onPick = [this](const CompStarPlotPoint* p) {
    if (p && links_.centreOnSky) links_.centreOnSky(p->ra, p->dec);
  };
  UpdateMenuChecks();
  return true;
}

void CCompStarsActiveDlg::EndModeless() {
  ShowWindow(SW_HIDE);  // the list stays for the program's run
}

bool CCompStarsActiveDlg::RefuseWhileMeasuring() {
  if (!Measuring()) return false;
  ErrorBox(*this, kBusy);
  return true;
}

// Returns 0 when the star was added, 1 when a measurement is running and 2 for a duplicate; the
// last two also show a box. The chart id is taken over only after a successful add, and only if
// the link supplies one.
int CCompStarsActiveDlg::AddCompStar(const ComparisonEntry& entry, bool takeChartId) {
  if (RefuseWhileMeasuring()) return 1;
  if (stars_.Add(entry) == CompStarList::AddResult::kDuplicate) {
    ErrorBox(*this, "Comparison star is already in list");
    return 2;
  }
  if (takeChartId && links_.aavsoChartId)
    if (const auto id = links_.aavsoChartId()) stars_.SetChartId(*id);
  return 0;
}

// Gives the same codes as AddCompStar, but shows no box and leaves the chart id alone.
int CCompStarsActiveDlg::AddCompStarQuietly(const ComparisonEntry& entry) {
  if (Measuring()) return 1;
  return stars_.Add(entry) == CompStarList::AddResult::kDuplicate ? 2 : 0;
}

// Gives the caller a copy, or nothing when there are no active stars or no catalog is loaded; a
// returned vector is therefore never empty.
std::optional<std::vector<ComparisonEntry>> CCompStarsActiveDlg::GetActiveCompStars() const {
  if (stars_.empty() || !main_ || main_->starCatalog.stars.empty()) return std::nullopt;
  return stars_.entries();
}

void CCompStarsActiveDlg::ClearList() {
  list_.DeleteAllItems();
  stars_.Clear();
  series_.clear();
}

void CCompStarsActiveDlg::AddListRow(std::size_t index) {
  const ComparisonEntry& e = stars_.entries()[index];
  const int row = list_.GetItemCount();
  list_.InsertItem(row, std::to_string(row + 1));
  list_.SetItemText(row, 1, Format("%f", e.ra));
  list_.SetItemText(row, 2, Format("%f", e.dec));
  list_.SetItemText(row, 3, Format("%7.3f", e.magnitude));
  const auto bv = Colour(e, kSlotB, kSlotV), vr = Colour(e, kSlotV, kSlotR);
  list_.SetItemText(row, 4, bv ? Format("%7.3f", *bv) : "---");
  list_.SetItemText(row, 5, vr ? Format("%7.3f", *vr) : "---");
  list_.SetItemText(row, kIdentColumn, e.id);
  // The entry index travels with the row when the list is sorted; selection, check marks and graph
  // all depend on it.
  list_.SetItemData(row, static_cast<std::intptr_t>(index));
}

// Rebuilds the rows from stars_ and then brings the catalog flags, overlay and selection into
// line. The catalog is flagged before the overlay is rebuilt, so the overlay can use the new
// flags. The last row is selected only after sorting, so it is the bottom row as displayed and not
// necessarily the newest star.
void CCompStarsActiveDlg::RefreshList() {
  list_.DeleteAllItems();
  const bool anyIdent = std::any_of(stars_.entries().begin(), stars_.entries().end(),
                                    [](const ComparisonEntry& e) { return e.id[0] != 0; });
  list_.SetColumnWidth(kIdentColumn, anyIdent ? kIdentWidth : 0);
  for (std::size_t i = 0; i < stars_.entries().size(); ++i) AddListRow(i);
  MarkCatalog();
  if (links_.rebuildOverlay) links_.rebuildOverlay();
  if (list_.GetItemCount() > 0) {
    if (list_.SortColumn() >= 0) list_.Sort(list_.SortColumn(), list_.SortAscending());
    list_.SelectRow(list_.GetItemCount() - 1);
  } else {
    graph_.Clear();
    graph_.settings.messageMode = true;
    graph_.settings.message = "Ready.";
    graph_.Redraw();
  }
}

void CCompStarsActiveDlg::MarkCatalog() {
  if (!main_ || !main_->FirstFrame()) return;
  StarCatalog& catalog = main_->starCatalog;
  // Both marks are cleared on every photometry star first; otherwise stars that were removed, or
  // are no longer check stars, would keep theirs.
  for (CatalogStar* star : catalog.photometryStars)
    star->flags &= static_cast<std::uint16_t>(~(kStarActiveCompStar | kStarCheck));
  const WCSSolution& solution = main_->FirstFrame()->plateSolution();
  for (const ComparisonEntry& e : stars_.entries()) {
    // Entries hold sky positions only, so each is projected through the first frame's solution and
    // matched to the nearest photometry star. A check star gets both flags, and an entry without a
    // match is passed over.
    const PixelPosition at = solution.SkyToPixel(e.ra, e.dec);
    const NearestCatalogStar found =
        catalog.FindNearestStarToPixel(catalog.photometryStars, at.x, at.y);
    if (!found.star) continue;
    found.star->flags |= kStarActiveCompStar;
    if (e.flags & kCompStarCheck) found.star->flags |= kStarCheck;
  }
}

// Returns entry indices, not row numbers, in the order the rows are displayed. With entry 4 sorted
// to the top, selecting row 0 yields 4.
std::vector<std::size_t> CCompStarsActiveDlg::SelectedRows() const {
  std::vector<std::size_t> rows;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(static_cast<std::size_t>(list_.GetItemData(row)));
  return rows;
}

void CCompStarsActiveDlg::SetCheckStars(bool check) {
  if (RefuseWhileMeasuring()) return;
  stars_.SetCheckStar(SelectedRows(), check);
  RefreshList();
}

void CCompStarsActiveDlg::RemoveSelected() {
  if (RefuseWhileMeasuring()) return;
  const std::vector<std::size_t> rows = SelectedRows();
  // The series are thinned out by the same indices as the entries so that both still match:
  // removing entry 1 of four keeps series 0, 2 and 3. Without measurements series_ is empty and
  // stays so.
  std::vector<CompStarSeries> kept;
  for (std::size_t i = 0; i < series_.size(); ++i)
    if (std::find(rows.begin(), rows.end(), i) == rows.end()) kept.push_back(series_[i]);
  stars_.Remove(rows);
  series_ = std::move(kept);
  RefreshList();
}

void CCompStarsActiveDlg::Export() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  // The extension typed by the user is replaced, so "night.csv" is written as "night.txt".
  if (!ExportCompStarFile(stars_, RemoveExtension(*chosen) + ".txt"))
    ErrorBox(*this, "Unable to open file for writing");
}

void CCompStarsActiveDlg::Import() {
  if (!stars_.empty() &&
      platform::MessageBox(GetSafeHwnd(), "This will reset the current list\r\nProceed?", "Caution",
                           platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  if (RefuseWhileMeasuring()) return;
  ChooserRequest request;
  request.filter = kFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  // A file that reads nothing leaves the list as it was.
  const CompStarImport imported = ImportCompStarFile(stars_, *chosen);
  if (imported == CompStarImport::kTruncated) ErrorBox(*this, kCompStarFileEndedText);
  if (imported != CompStarImport::kImported) return;
  // The old series belong to the replaced entries and would be drawn for the wrong stars.
  series_.clear();
  RefreshList();
}

void CCompStarsActiveDlg::OnGenerateData() {
  if (Measuring()) {
    ErrorBox(*this, "Processing in progress; please wait", "In Progress");
    return;
  }
  if (!main_ || main_->runFrames.empty()) {
    ErrorBox(*this, "This feature only works when image data is available");
    return;
  }
  // Destroying a std::thread that is still joinable ends the program, so earlier threads are
  // joined before the vector is cleared.
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
  series_.clear();
  // The threads read this copy, and the results are later matched to it, not to the live list.
  measured_ = stars_.entries();
  TakeMeasurementInputs();
  const std::size_t frames = main_->runFrames.size();
  // Sized in full before any thread starts, so the threads only assign to existing slots. An empty
  // slot means no measurement for that star and frame.
  table_.assign(measured_.size() * frames, std::nullopt);
  const int n = CompStarThreadCount(platform::UsableCpuCount());
  // The counters are set before the first thread starts, since its messages rely on them.
  running_ = n;
  progressTotal_ = static_cast<double>(frames * measured_.size());
  progressCount_ = 0.0;
  for (int t = 0; t < n; ++t) threads_.emplace_back([this, n, t] { MeasureThread(n, t); });
}

// The settings, catalog and median stack as they are when Generate Data starts; boxes stay on
// this thread, so the threads' context only logs.
void CCompStarsActiveDlg::TakeMeasurementInputs() {
  context_ = ObservationContextFrom(*main_, *main_, *main_, *main_);
  context_.showInfo = nullptr;
  searchRadius_ = shell::StarSearchRadius(*main_);
  ImgFrame& first = *main_->runFrames.front();
  const std::span<const std::uint16_t> stack = first.GetMedianStack();
  // Copied into a member so that the threads' view of the stack doesn't depend on the frame
  // keeping its own buffer.
  medianStack_.assign(stack.begin(), stack.end());
  references_.clear();
  for (const CatalogStar* star : shell::RunStarCatalog(*main_).usableStars)
    references_.push_back(*star);
}

void CCompStarsActiveDlg::MeasureThread(int threads, int thread) {
  const ImgFrame& first = *main_->runFrames.front();
  const StarCatalog& catalog = shell::RunStarCatalog(*main_);
  // The reference stars' measurements are written while fitting: each thread has its own.
  std::vector<CatalogStar> references = references_;
  // These pointers lead into references, which must not grow or be reassigned after this.
  CatalogStarRefs referenceRefs;
  for (CatalogStar& star : references) referenceRefs.push_back(&star);
  const int frameCount = static_cast<int>(main_->runFrames.size());
  // A step of zero results makes the window show "Loading..." before the first frame is done.
  PostMessage(kMsgProgress, 1, 0);
  for (int f : FramesOfThread(threads, thread, frameCount)) {
    const ImgFrame& frame = *main_->runFrames[static_cast<std::size_t>(f)];
    // Holds pointers to members and to this function's locals, so it is only good within this pass
    // of the loop. Width and height come from the first frame, so all frames of the run must share
    // its size. A frame without a valid plate solution passes none.
    const CompStarFrameInputs in{
        .context = &context_,
        .catalog = &catalog,
        .referenceStars = &referenceRefs,
        .medianStack = {medianStack_, first.width(), first.height()},
        .pixels = {frame.pixels(), first.width(), first.height()},
        .ownSolution = frame.plateSolutionValid()
                           ? std::optional<WCSSolution>(frame.plateSolution())
                           : std::nullopt,
        .searchRadius = searchRadius_,
        .frameIndex = f,
        .time = frame.obsTime(),
        .exposure = frame.exposure(),
    };
    // The slow measuring happens outside the lock, which is held only to move the results. Slots
    // run star by star: with 10 frames, star 2 on frame 3 goes to 2 * 10 + 3 = 23.
    std::vector<std::optional<ObsRecord>> results = MeasureCompStarFrame(in, measured_);
    {
      const std::lock_guard<std::mutex> lock(tableMutex_);
      for (std::size_t i = 0; i < results.size(); ++i)
        table_[i * static_cast<std::size_t>(frameCount) + static_cast<std::size_t>(f)] =
            std::move(results[i]);
    }
    PostMessage(kMsgProgress, 1, static_cast<platform::LPARAM>(results.size()));
  }
  // A wParam of 0 reports this thread as finished. It must come last and be sent once per thread,
  // because OnProgress counts these down.
  PostMessage(kMsgProgress, 0, 0);
}

platform::LRESULT CCompStarsActiveDlg::OnProgress(platform::Message& m) {
  if (m.wParam != 0) {
    progressCount_ += static_cast<double>(m.lParam);
    // With 4 stars on 10 frames the total is 40, so a frame that brings 4 results adds 10%. An
    // empty star list makes the total 0 and is shown as 100% instead of dividing by it.
    const int percent =
        progressTotal_ > 0 ? static_cast<int>(progressCount_ / progressTotal_ * 100.0) : 100;
    graph_.settings.messageMode = true;
    char text[64];
    std::snprintf(text, sizeof text, "Loading... (%i%%)", percent);
    graph_.settings.message = text;
    graph_.Redraw();
    return 0;
  }
  // Only the last thread to report triggers the finish; until then the table is still being
  // filled.
  if (--running_ > 0) return 0;
  FinishMeasuring();
  return 0;
}

void CCompStarsActiveDlg::FinishMeasuring() {
  // Each thread has already posted its final message, so these joins hardly wait.
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
  const std::size_t frames = main_ ? main_->runFrames.size() : 0;
  series_.assign(measured_.size(), {});
  {
    const std::lock_guard<std::mutex> lock(tableMutex_);
    // Cuts the table into one run of frames per star, the reverse of the indexing in
    // MeasureThread: with 10 frames, star 2 takes slots 20 to 29.
    for (std::size_t i = 0; i < measured_.size(); ++i) {
      series_[i].defaultMagnitude = measured_[i].magnitude;
      series_[i].frames.assign(table_.begin() + static_cast<std::ptrdiff_t>(i * frames),
                               table_.begin() + static_cast<std::ptrdiff_t>((i + 1) * frames));
    }
  }
  // Message mode is switched off before RefreshList, which turns it on again with "Ready." if the
  // list is empty.
  graph_.settings.messageMode = false;
  graph_.settings.message = "Loading complete";
  RefreshList();
  DrawGraph();
}

void CCompStarsActiveDlg::OnTimer(int id) {
  if (id != kSelectionTimer) return CResizingDialog::OnTimer(id);
  // Stopping the timer here makes it fire once per burst of selection changes.
  KillTimer(kSelectionTimer);
  timerPending_ = false;
  DrawGraph();
}

// Draws for the first selected row and also centres the viewer on that star. While measuring it
// returns at once, so the progress text stays in place.
void CCompStarsActiveDlg::DrawGraph() {
  if (Measuring()) return;
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  if (index >= stars_.entries().size()) return;
  const ComparisonEntry& star = stars_.entries()[index];
  if (links_.centreOnSky) links_.centreOnSky(star.ra, star.dec);
  graph_.Clear();
  const auto mode = static_cast<CompStarGraphMode>(graph_settings_.graphMode);
  std::vector<CompStarGraphPoint> points;
  // Modes up to kGraphComputedMagnitude show the selected star alone; the later ones plot all
  // series together and need the legend. An entry without a series yet gives an empty graph.
  if (mode <= kGraphComputedMagnitude) {
    graph_.settings.showLegend = false;
    if (index < series_.size()) points = SingleStarPoints(series_[index], mode);
  } else {
    graph_.settings.showLegend = true;
    graph_.settings.legendCount = list_.GetItemCount();
    points = DeltaMagnitudePoints(series_, mode);
  }
  for (const CompStarGraphPoint& p : points) graph_.AddPoint(p.x, p.y, p.ra, p.dec, p.series);
  // The fixed magnitude ranges make no sense for a signal-to-noise axis, so that mode ignores the
  // scaling setting without changing it.
  if (mode != kGraphSnr && graph_settings_.scaling > 0)
    graph_.SetYRange(false, graph_settings_.scaling == 1 ? 1.0 : 2.0);
  else
    graph_.SetYRange(true, 0.0);
  SetGraphLabels();
  graph_.Redraw();
}

void CCompStarsActiveDlg::SetGraphLabels() {
  const CompStarGraphLabels labels =
      GraphLabels(static_cast<CompStarGraphMode>(graph_settings_.graphMode));
  graph_.settings.title = labels.title;
  graph_.settings.yAxisText = labels.yAxis;
  graph_.settings.xAxisText = labels.xAxis;
  graph_.settings.yInverted = labels.yInverted;
}

void CCompStarsActiveDlg::SetMode(int mode) {
  graph_settings_.graphMode = mode;
  UpdateMenuChecks();
  DrawGraph();
  SaveCompStarGraphSettings(graph_settings_);
}

void CCompStarsActiveDlg::SetScaling(int scaling) {
  graph_settings_.scaling = scaling;
  UpdateMenuChecks();
  DrawGraph();
  SaveCompStarGraphSettings(graph_settings_);
}

// Marks the stored mode and scaling and unmarks the others, comparing array positions with the
// saved values. Does nothing when the window has no menu.
void CCompStarsActiveDlg::UpdateMenuChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  for (int m = 0; m < 5; ++m) menu->CheckMenuItem(kModeIds[m], graph_settings_.graphMode == m);
  for (int s = 0; s < 3; ++s) menu->CheckMenuItem(kScalingIds[s], graph_settings_.scaling == s);
}
