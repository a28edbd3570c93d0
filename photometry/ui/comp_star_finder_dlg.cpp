/*
 * Finds comparison star candidates among the catalog's photometry stars and shows them as a
 * sortable list and a plot with a fitted line. StartLoading copies the inputs on the window's
 * thread and starts a loader thread, which measures each star and reports back only by posted
 * messages. The last message leads to FinishLoading, which joins the thread, takes over the
 * results, then filters, fits, lists and plots them. Rows and candidates are tied by item data, an
 * index into candidates_, so sorting and filtering do not break the link. Filter settings take
 * effect at the next load.
 */
#include "photometry/ui/comp_star_finder_dlg.h"

#include <cstdio>
#include <cstdlib>

#include "astrometry/catalog_bands.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "shell/main_dialog_measurement.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1544, kGraph = 1518, kHorzRange = 1519, kVertRange = 1520;
constexpr int kSlider = 1105, kRadiusEdit = 1180, kRadiusCheck = 1356, kRadiusLabel = 1735;
constexpr int kRefresh = 1124, kDefaults = 1478, kApplyFilter = 1204;
// Index of "(B-V)" in kColumns; the two must move together if columns are reordered.
constexpr int kSelectionTimer = 42, kColourColumn = 4;
constexpr const char* kBusy = "Processing in progress; please wait";

using S = CompStarFinderSettings;

// Ties one filter limit to its three controls and, through member pointers, to its value and its
// on/off flag in the settings. Loops over the table then serve every limit, so a new one needs a
// row here rather than new handlers.
struct DoubleLimit {
  int label, edit, check;
  double S::*value;
  std::uint8_t S::*use;
  const char* format;
  double low, high;
};
constexpr DoubleLimit kDoubles[] = {
    {1711, 1324, 1387, &S::minMag, &S::useMinMag, "%.1f", 0, 99},
    {1712, 1325, 1383, &S::maxMag, &S::useMaxMag, "%.1f", 0, 99},
    {1713, 1326, 1388, &S::minBV, &S::useMinBV, "%.2f", -99, 99},
    {1714, 1327, 1384, &S::maxBV, &S::useMaxBV, "%.2f", -99, 99},
    {1716, 1332, 1389, &S::minVR, &S::useMinVR, "%.2f", -99, 99},
    {1717, 1331, 1385, &S::maxVR, &S::useMaxVR, "%.2f", -99, 99},
    {1718, 1330, 1390, &S::minVisibility, &S::useMinVisibility, "%.1f", 0, 100},
    {1719, 1329, 1386, &S::maxVisibility, &S::useMaxVisibility, "%.1f", 0, 100},
    {1721, 1333, 1391, &S::minSnr, &S::useMinSnr, "%.2f", 0, 1000000},
    {1722, 1334, 1392, &S::maxSnr, &S::useMaxSnr, "%.2f", 0, 1000000},
};
struct IntLimit {
  int label, edit, check;
  std::int32_t S::*value;
  std::uint8_t S::*use;
};
constexpr IntLimit kInts[] = {{1715, 1328, 1393, &S::minAdu, &S::useMinAdu},
                              {1724, 1335, 1394, &S::maxAdu, &S::useMaxAdu}};

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50},   {"RA", 75},    {"DE", 75},   {"Mag", 55},
                               {"(B-V)", 55}, {"(V-R)", 55}, {"Vis%", 55}, {"SNR", 55}};

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Colour(double index) {
  // Values above 99 count as "no colour index" and show as dashes; 0.652 shows as "  0.652", and
  // 99 itself still prints as a number.
  return index > 99 ? std::string("---") : Format("%7.3f", index);
}

}  // namespace

COLORREF CMyCompStarListCtrl::OnGetCellBkColor(int row, int column) {
  // The candidate's own colour is used only when no load is running, because candidates_ is
  // emptied and refilled during one.
  if (column == kColourColumn && busy && !busy() && colourOf && row >= 0) return colourOf(row);
  return CMyListCtrlMFC::OnGetCellBkColor(row, column);
}

COLORREF CMyCompStarListCtrl::OnGetCellTextColor(int row, int column) {
  if (column == kColourColumn && busy && !busy()) return 0x000000;
  return CMyListCtrlMFC::OnGetCellTextColor(row, column);
}

// The two data values are the rows' item data, not row numbers. A value that no longer maps to a
// candidate compares as equal, so nothing is read out of range.
int CMyCompStarListCtrl::OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) {
  const CompStarCandidate* a = candidateOf ? candidateOf(data1) : nullptr;
  const CompStarCandidate* b = candidateOf ? candidateOf(data2) : nullptr;
  return a && b ? CompareCompStarCandidates(*a, *b, column) : 0;
}

void CMyCompStarListCtrl::Sort(int column, bool ascending) {
  // Ignored during a load, when the rows are being replaced.
  if (busy && busy()) return;
  CMyListCtrlMFC::Sort(column, ascending);
}

// What the loader reads: copies taken on the window's thread when the load starts.
struct CCompStarFinderDlg::LoadInput {
  CompStarFinderFrames frames;
  std::vector<CatalogStar> stars;  // copies of the photometry stars
  // Pointers back into the catalog, parallel to stars and magnitudes. The loader only passes them
  // on; the window's thread writes through them later, so the catalog's stars must outlive the
  // load.
  std::vector<CatalogStar*> originals;
  std::vector<double> magnitudes;  // in the first frame's band
  // Atomic because the destructor sets it on one thread while the loader polls it on another, once
  // per star.
  std::atomic<bool> stop{false};
};

CCompStarFinderDlg::CCompStarFinderDlg(CSkyloomDlg* main, CompStarFinderLinks links, CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), main_(main), links_(std::move(links)) {
  colours_.Build();
  RegisterCommands();
}

CCompStarFinderDlg::~CCompStarFinderDlg() {
  // The order matters: the stop flag first, so that the join waits for at most the star in hand
  // and the closing steps, and colours_ last, because the loader reads it until it ends.
  if (input_) input_->stop = true;
  if (loader_.joinable()) loader_.join();
  colours_.Clear();
}

void CCompStarFinderDlg::RegisterCommands() {
  AddCommandHandler(kRefresh, [this] { OnRefresh(); });
  AddCommandHandler(kDefaults, [this] { OnDefaults(); });
  AddCommandHandler(kApplyFilter, [this] {
    settings_.applyFilter = !settings_.applyFilter;
    UpdateControlStates();
  });
  // Flips the flag in the settings and then redraws the check boxes from it, so the settings and
  // not the controls hold the state. The lambda is copied into each handler, along with the member
  // pointer of its limit.
  auto toggle = [this](std::uint8_t S::*field) {
    settings_.*field = !(settings_.*field);
    UpdateControlStates();
  };
  for (const DoubleLimit& l : kDoubles)
    AddCommandHandler(l.check, [toggle, use = l.use] { toggle(use); });
  for (const IntLimit& l : kInts)
    AddCommandHandler(l.check, [toggle, use = l.use] { toggle(use); });
  AddCommandHandler(kRadiusCheck, [toggle] { toggle(&S::useRadius); });
  AddCommandHandler(CGraphCompStarCtrl::kAddToActive, [this] { AddSelectedToActive(); });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    // One selection change can send several notifications. Restarting a 1 ms timer each time folds
    // them into a single OnTimer call, which looks at the final selection.
    if (timerPending_) KillTimer(kSelectionTimer);
    timerPending_ = true;
    SetTimer(kSelectionTimer, 1);
  });
  AddMessageHandler(kMsgProgress, [this](platform::Message& m) { return OnProgress(m); });
}

void CCompStarFinderDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kGraph, graph_);
  BindControl(kHorzRange, horizontal_);
  BindControl(kVertRange, vertical_);
  BindControl(kSlider, slider_);
  BindControl(kRadiusEdit, radiusEdit_);
}

bool CCompStarFinderDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  settings_ = LoadCompStarFinderSettings();
  list_.busy = [this] { return Loading(); };
  list_.colourOf = [this](int row) {
    // Goes through the item data, since after a sort the row number says nothing about the
    // position in candidates_.
    const auto index = static_cast<std::size_t>(list_.GetItemData(row));
    return index < candidates_.size() ? candidates_[index].colour : 0u;
  };
  list_.candidateOf = [this](std::intptr_t data) -> const CompStarCandidate* {
    const auto index = static_cast<std::size_t>(data);
    return index < candidates_.size() ? &candidates_[index] : nullptr;
  };
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  AddControl(kList, kKeep, kStretch, false);
  AddControl(kGraph, kStretch, kStretch, false);
  AddControl(kHorzRange, kStretch, kMove, false);
  AddControl(kVertRange, kMove, kStretch, false);
  graph_.pickMode = 1;
  graph_.onPick = [this](const CompStarPlotPoint* p) {
    // The sky view moves first, then the matching list row is selected. A null point skips both,
    // as OnGraphPointClicked checks for it too.
    if (p && links_.centreOnSky) links_.centreOnSky(p->ra, p->dec);
    OnGraphPointClicked(p);
  };
  graph_.addToActive = links_.addToActive;
  // The slider works in tenths of an arcminute, so 0 to 900 covers 0 to 90.0 and a radius of 15.0
  // sits at 150.
  slider_.SetRange(0, 900);
  slider_.SetPos(static_cast<int>(settings_.radiusArcmin * 10));
  slider_.SetDblClkCallback(this, [](CWnd* o, unsigned, Point) {
    static_cast<CCompStarFinderDlg*>(o)->OnSliderDoubleClick();
  });
  radiusEdit_.SetKeyUpCallback(this, [](CWnd* o, int, int, unsigned) {
    static_cast<CCompStarFinderDlg*>(o)->OnRadiusKeyUp();
  });
  SetUpGraphAxes(
      horizontal_, vertical_, this,
      [](void* o) { static_cast<CCompStarFinderDlg*>(o)->OnAxisRange(true); },
      [](void* o) { static_cast<CCompStarFinderDlg*>(o)->OnAxisRange(false); });
  graph_.settings.xAxisText = "Instrument Magnitude";
  graph_.settings.yAxisText = "True Magnitude";
  ShowSettings();
  UpdateControlStates();
  return true;
}

void CCompStarFinderDlg::EndModeless() {
  // Only hides the window, so the candidates, the settings and a running load all survive until
  // the object is destroyed.
  ShowWindow(SW_HIDE);
}

void CCompStarFinderDlg::ShowSettings() {
  for (const DoubleLimit& l : kDoubles)
    SetDlgItemText(l.edit, Format(l.format, settings_.*l.value));
  for (const IntLimit& l : kInts) SetDlgItemText(l.edit, std::to_string(settings_.*l.value));
  SetDlgItemText(kRadiusEdit, Format("%.1f", settings_.radiusArcmin));
}

// Text that is not a number reads as 0, and "12abc" as 12; the clamp then puts the settings in
// range. Callers should show the settings again so that the fields match what was kept.
void CCompStarFinderDlg::ReadEdits() {
  for (const DoubleLimit& l : kDoubles)
    settings_.*l.value = std::atof(GetDlgItemText(l.edit).c_str());
  for (const IntLimit& l : kInts)
    settings_.*l.value = static_cast<std::int32_t>(std::atol(GetDlgItemText(l.edit).c_str()));
  settings_.radiusArcmin = std::atof(GetDlgItemText(kRadiusEdit).c_str());
  ClampCompStarFinderSettings(settings_);
}

void CCompStarFinderDlg::UpdateControlStates() {
  const bool on = settings_.applyFilter != 0;
  CheckDlgButton(kApplyFilter, on);
  // A check box follows the master filter switch alone, while its label and edit field also need
  // their own flag. With the filter on and a limit off, the box can still be ticked but the field
  // is grey.
  auto row = [&](int label, int edit, int check, std::uint8_t use) {
    CheckDlgButton(check, use);
    GetDlgItem(check)->EnableWindow(on);
    GetDlgItem(label)->EnableWindow(on && use);
    GetDlgItem(edit)->EnableWindow(on && use);
  };
  for (const DoubleLimit& l : kDoubles) row(l.label, l.edit, l.check, settings_.*l.use);
  for (const IntLimit& l : kInts) row(l.label, l.edit, l.check, settings_.*l.use);
  row(kRadiusLabel, kRadiusEdit, kRadiusCheck, settings_.useRadius);
  GetDlgItem(kSlider)->EnableWindow(on && settings_.useRadius);
}

void CCompStarFinderDlg::OnDefaults() {
  // Changes only the settings in memory and the controls; they are saved at the next refresh.
  settings_ = CompStarFinderSettings{};
  ShowSettings();
  UpdateControlStates();
}

void CCompStarFinderDlg::OnRefresh() {
  if (Loading()) {
    platform::MessageBox(GetSafeHwnd(), "Processing in progress; please wait.", "Error",
                         platform::MB_OK);
    return;
  }
  ReadEdits();
  // Writes the clamped values back to the fields before saving, so the screen, the stored settings
  // and the coming load agree.
  ShowSettings();
  SaveCompStarFinderSettings(settings_);
  StartLoading();
}

void CCompStarFinderDlg::OnHScroll(int code, int position, CWnd* bar) {
  if (bar != &slider_) return CResizingDialog::OnHScroll(code, position, bar);
  // Position 125 becomes 12.5 arcminutes. The viewer is redrawn at once, but the list is not
  // filtered again here.
  settings_.radiusArcmin = slider_.GetPos() / 10.0;
  SetDlgItemText(kRadiusEdit, Format("%.1f", settings_.radiusArcmin));
  if (links_.redrawViewer) links_.redrawViewer();
}

void CCompStarFinderDlg::OnSliderDoubleClick() {
  settings_.radiusArcmin = 15.0;
  slider_.SetPos(150);
  SetDlgItemText(kRadiusEdit, "15.0");
  if (links_.redrawViewer) links_.redrawViewer();
}

void CCompStarFinderDlg::OnRadiusKeyUp() {
  // An empty field reads as 0 and is accepted, a negative value becomes 0.1, and anything above
  // 999 becomes 999. The field's text is left alone so that typing is not disturbed.
  double r = std::atof(GetDlgItemText(kRadiusEdit).c_str());
  if (r < 0) r = 0.1;
  if (r > 999) r = 999;
  settings_.radiusArcmin = r;
  slider_.SetPos(static_cast<int>(r * 10));
  if (links_.redrawViewer) links_.redrawViewer();
}

void CCompStarFinderDlg::StartLoading() {
  if (Loading()) {
    platform::MessageBox(GetSafeHwnd(), kBusy, "Error", platform::MB_OK);
    return;
  }
  if (!main_) return;
  StarCatalog& catalog = main_->starCatalog;
  if (catalog.stars.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please load star catalog", "Error", platform::MB_OK);
    return;
  }
  // A finished thread stays joinable until joined, and assigning a new std::thread over a joinable
  // one would terminate the program.
  if (loader_.joinable()) loader_.join();
  candidates_.clear();
  list_.DeleteAllItems();
  graph_.Clear();
  graph_.settings.messageMode = true;
  graph_.settings.message = "Loading...";
  RedrawGraph();
  auto in = std::make_shared<LoadInput>();
  // Without a first frame the frame list stays empty; the loader then measures nothing and the
  // load ends with no candidates.
  if (const ImgFrame* first = main_->FirstFrame()) {
    in->frames.solution = first->plateSolution();
    for (const auto& frame : main_->runFrames)
      in->frames.frames.push_back({frame->pixels(), first->width(), first->height()});
  }
  in->frames.aperture = shell::Aperture(*main_);
  in->frames.sky = main_->skyBackgroundSettings;
  // Fills the three vectors in step, so one index reaches a star's copy, its original and its
  // magnitude. The copies let the loader work without reading the live catalog stars.
  for (CatalogStar* star : catalog.photometryStars) {
    in->stars.push_back(*star);
    in->originals.push_back(star);
    in->magnitudes.push_back(GetCatalogStarMagnitude(catalog, *star, 0));
  }
  input_ = in;
  // Set before the thread starts, and cleared only at the end of FinishLoading, so the filling of
  // the list and plot counts as busy too.
  busy_ = true;
  // The thread holds its own reference to the input, so the data lasts as long as the loop even if
  // input_ is reset.
  loader_ = std::thread([this, in] { LoaderThread(in); });
}

void CCompStarFinderDlg::LoaderThread(std::shared_ptr<LoadInput> in) {
  std::vector<CompStarCandidate> found;
  const std::size_t count = in->stars.size();
  int shown = -1;
  // Ends early on a stop request, yet still falls through to the hand-over and the final message.
  for (std::size_t i = 0; i < count && !in->frames.frames.empty() && !in->stop; ++i) {
    const int percent = static_cast<int>(static_cast<double>(i) / count * 100.0);
    // Posts only when the whole percentage changes: with 400 stars, stars 4 to 7 all give 1, so
    // one message serves four stars.
    if (percent != shown) PostMessage(kMsgProgress, 1, percent);
    shown = percent;
    if (auto c = EvaluateCompStarCandidate(in->frames, in->stars[i], in->magnitudes[i], colours_)) {
      c->catalogStar = in->originals[i];
      found.push_back(*c);
    }
  }
  // Runs after the loop because it takes the whole set of found stars, not one star at a time.
  FlagCompStarOutliers(found);
  {
    const std::lock_guard<std::mutex> lock(resultMutex_);
    loaded_ = std::move(found);
  }
  // Must stay the last step: the results are already in loaded_, and FinishLoading waits for the
  // thread when this message is handled.
  PostMessage(kMsgProgress, 0, 0);
}

platform::LRESULT CCompStarFinderDlg::OnProgress(platform::Message& m) {
  // wParam 1 carries a percentage in lParam, and 0 means the loader is done. Handling both here
  // keeps window updates on the window's thread.
  if (m.wParam == 1) {
    char text[48];
    std::snprintf(text, sizeof text, "Loading... (%i%%)", static_cast<int>(m.lParam));
    graph_.settings.message = text;
    RedrawGraph();
    return 0;
  }
  FinishLoading();
  return 0;
}

void CCompStarFinderDlg::FinishLoading() {
  // The loader has posted its last message by now, so this wait is short.
  if (loader_.joinable()) loader_.join();
  {
    const std::lock_guard<std::mutex> lock(resultMutex_);
    candidates_ = std::move(loaded_);
  }
  // The catalog's finder marks are the window's to write: cleared for every star of the load.
  if (input_)
    for (CatalogStar* star : input_->originals)
      star->flags &= static_cast<std::uint16_t>(~kStarComparisonCandidate);
  input_.reset();
  // Filter flags are set before the fit, overlay, list and plot, which come after it in this
  // order. PopulateList and PlotCandidates skip filtered stars, and PlotCandidates also needs the
  // slope and intercept in fit_.
  ApplyFilter();
  fit_ = FitCompStarCandidates(candidates_);
  if (links_.rebuildOverlay) links_.rebuildOverlay();
  graph_.settings.message = "Populating list control...";
  PopulateList();
  PlotCandidates();
  busy_ = false;
  graph_.settings.messageMode = false;
  graph_.settings.message = "Loading complete";
  RedrawGraph();
  // The colour column is drawn differently while busy, so the list is repainted once busy_ has
  // dropped.
  list_.Invalidate(false);
}

void CCompStarFinderDlg::ApplyFilter() {
  // The centre is fetched once for the whole pass, so all candidates are tested against the same
  // position; it is empty when the link is unset.
  const std::optional<SkyPosition> centre =
      links_.markersCentre ? links_.markersCentre() : std::nullopt;
  for (CompStarCandidate& c : candidates_) {
    c.filteredOut = IsCompStarFilteredOut(settings_, c, centre);
    if (!c.catalogStar) continue;
    if (c.filteredOut)
      c.catalogStar->flags |= kStarComparisonCandidate;
    else
      c.catalogStar->flags &= static_cast<std::uint16_t>(~kStarComparisonCandidate);
  }
}

void CCompStarFinderDlg::PopulateList() {
  list_.EnableWindow(false);
  list_.DeleteAllItems();
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    CompStarCandidate& c = candidates_[i];
    if (c.filteredOut) continue;
    const int row = list_.GetItemCount();
    // The row at the time of filling, which is not updated when the list is sorted; use the item
    // data to get from a row to its candidate.
    c.row = row;
    list_.InsertItem(row, std::to_string(row + 1));
    list_.SetItemText(row, 1, Format("%f", c.ra));
    list_.SetItemText(row, 2, Format("%f", c.dec));
    list_.SetItemText(row, 3, Format("%7.3f", c.catalogMag));
    list_.SetItemText(row, 4, Colour(c.bMinusV));
    list_.SetItemText(row, 5, Colour(c.vMinusR));
    list_.SetItemText(row, 6, Format("%7.1f", c.visibility));
    list_.SetItemText(row, 7, Format("%7.2f", c.snr));
    // Stores the index into candidates_, which runs ahead of the row once a star is skipped: if
    // candidate 0 is filtered out, row 0 holds 1.
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
  }
  list_.EnableWindow(true);
}

void CCompStarFinderDlg::PlotCandidates() {
  graph_.Clear();
  for (const CompStarCandidate& c : candidates_)
    if (!c.outlier && !c.filteredOut) graph_.AddPoint(c.instMag, c.catalogMag, c.ra, c.dec, -1);
  graph_.settings.lineSlope = fit_.slope;
  graph_.settings.lineIntercept = fit_.intercept;
  graph_.settings.showFittedLine = true;
  graph_.settings.xAxisText = "Instrument Magnitude";
  graph_.settings.yAxisText = "True Magnitude";
  graph_.settings.yInverted = false;
  char title[96];
  std::snprintf(title, sizeof title, "Slope: %.3f   Std: %.3f mag", fit_.slope, fit_.deviation);
  graph_.settings.title = title;
  graph_.settings.xLabelFormat = "%.1f";
  ShowGraphRanges(horizontal_, vertical_, graph_.settings);
}

void CCompStarFinderDlg::OnAxisRange(bool horizontal) {
  ApplyAxisRange(horizontal ? horizontal_ : vertical_, graph_.settings);
  RedrawGraph();
}

void CCompStarFinderDlg::RedrawGraph() {
  graph_.Redraw();
}

void CCompStarFinderDlg::OnTimer(int id) {
  if (id != kSelectionTimer) return CResizingDialog::OnTimer(id);
  // Killed at the first tick to make it a one-shot timer; the next selection change starts it
  // again.
  KillTimer(kSelectionTimer);
  timerPending_ = false;
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (Loading() || row < 0 || !links_.centreOnSky) return;
  const auto index = static_cast<std::size_t>(list_.GetItemData(row));
  if (index < candidates_.size()) links_.centreOnSky(candidates_[index].ra, candidates_[index].dec);
}

void CCompStarFinderDlg::OnGraphPointClicked(const CompStarPlotPoint* point) {
  if (!point) return;
  int match = -1;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const auto index = static_cast<std::size_t>(list_.GetItemData(row));
    // Exact comparison of doubles works because the plot was given these very coordinates, not
    // recomputed ones. If two rows share a position, the last one is selected.
    if (index < candidates_.size() && candidates_[index].ra == point->ra &&
        candidates_[index].dec == point->dec)
      match = row;
  }
  if (match < 0) return;
  list_.SelectRow(match);
  list_.EnsureVisible(match);
}

void CCompStarFinderDlg::AddSelectedToActive() {
  if (!links_.addToActive) return;
  // Walks the selected rows from top to bottom, each search starting after the row just handled.
  // The first refusal from the link ends the walk, leaving stars already added in place.
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED)) {
    const auto index = static_cast<std::size_t>(list_.GetItemData(row));
    if (index >= candidates_.size()) continue;
    if (!links_.addToActive(candidates_[index].ra, candidates_[index].dec)) return;
  }
}
