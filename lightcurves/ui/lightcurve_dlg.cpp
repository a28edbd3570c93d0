/*
 * Turns the photometry session's measurements into a raw, phased or split lightcurve and runs the
 * menu, range sliders and tool windows around it. Most commands change the options, display
 * settings, graph settings or period and then call Redraw, which rebuilds the points if asked,
 * sets the ranges, writes the labels and recreates the plot, in that order. The sliders take a
 * shorter way: their callbacks change only the visible range. The plot holds no settings of its
 * own but fetches pointers to this dialog's records through a callback. Its points refer to
 * entries owned by the session's sets, so whatever deletes entries must drop the points before
 * they are read again.
 */
#include "lightcurves/ui/lightcurve_dlg.h"

#include <algorithm>
#include <cmath>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "lightcurves/planner_targets.h"
#include "lightcurves/plot_geometry.h"
#include "lightcurves/ui/circumstances_dlg.h"
#include "lightcurves/ui/lc_data_settings_dlg.h"
#include "lightcurves/ui/lc_graph_settings_dlg.h"
#include "lightcurves/ui/legend_options_dlg.h"
#include "lightcurves/ui/modify_g_value_dlg.h"
#include "lightcurves/ui/period_manager_dlg.h"
#include "lightcurves/ui/period_search_dlg.h"
#include "lightcurves/ui/period_tools.h"
#include "lightcurves/ui/periodogram_dlg.h"
#include "photometry/ui/photo_measurements_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "tools/ui/session_planner_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kSaveCsv = 57603, kSavePng = 33136, kExit = 32771;
// The position of an id in this array is the plot style it selects, and likewise the time unit for
// the array below, so reordering either changes what saved settings mean.
constexpr int kStyleIds[] = {33114, 33180, 33181};
constexpr int kUnitIds[] = {33120, 33121, 33122, 33123, 33124, 33126};
constexpr int kJdAxis = 33814, kLightTime = 33132, kHG = 33440, kCentre = 33179, kInverted = 33187,
              kErrors = 33186, kRaw = 33127, kPhased = 33128, kSplitPhase = 33769,
              kSplitHalves = 33767;
constexpr int kDataSettings = 33141, kCircumstances = 33594, kGraphSettings = 33131,
              kCustomG = 33445, kFindPeriod = 33130, kDualPeriods = 33735;

// Julian date of 1970-01-01 00:00 UTC. Seconds since then become a JD as s / 86400 + this value,
// so 43200 s gives 2440588.0.
constexpr double kUnixEpochJd = 2440587.5;
constexpr char kCsvFilter[] = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr char kPngFilter[] = "PNG images (*.png)|*.png|All Files (*.*)|*.*||";
constexpr char kNoPeriodPhased[] =
    "Phased plot can only be shown once a period is determined\r\nGo to Period->Find Period";
constexpr char kNoPeriodSplit[] =
    "'Split halves' plot can only be shown once a period is determined\r\nGo to "
    "Period->Find Period";
constexpr char kNoObjectDataLightTime[] =
    "Lighttime correction requires object data.\r\nRight-click on the photometry set(s) and "
    "choose \"Apply Object Data\"";
constexpr char kNoObjectDataHG[] =
    "(H-G) correction requires object data.\r\nRight-click on photometry set(s) and choose "
    "\"Apply Object Data\"";

// An unknown unit gives an empty string, which UpdateLabels takes as a sign to leave the axis
// title as it was.
std::string UnitTitle(std::int32_t unit) {
  static constexpr const char* kTitles[] = {"Seconds", "Minutes", "Hours",
                                            "Days",    "Weeks",   "Years"};
  return unit >= 0 && unit <= 5 ? kTitles[unit] : std::string();
}

// Shows the five two-letter Sloan codes as primed letters, "SR" as r'; other band names pass
// through unchanged.
std::string BandShown(const std::string& band) {
  static constexpr std::pair<const char*, const char*> kSloan[] = {
      {"SU", "u'"}, {"SG", "g'"}, {"SR", "r'"}, {"SI", "i'"}, {"SZ", "z'"}};
  for (auto [code, shown] : kSloan)
    if (band == code) return shown;
  return band;
}

}  // namespace

// Wires the plot and the menu to this object. The handlers capture this and look at tools_ only
// when they run, so it can be created last. The outlier and combining values set here are starting
// values that OnInitDialog replaces with the loaded data settings; useAllSets is not among those
// and keeps the value given here.
CLightcurveDlg::CLightcurveDlg(CPhotometryDlg& photometry, CWnd* parent)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), photometry_(photometry) {
  options_.rejectOutliers = true;
  options_.outlierFactor = 3.0;
  options_.combine = false;
  options_.combineSamples = 3;
  options_.combineMinutes = 8.0;
  options_.useAllSets = true;
  LoadLegendOptions(legendOptions_);
  plot_.settingsSource = [this] { return SettingsRefs(); };
  plot_.ownerRedraw = [this](bool rebuild, bool h, bool v) { Redraw(rebuild, h, v); };
  plot_.ownerCommand = [this](int id) { OnPlotCommand(id); };
  plot_.showPoint = [this](const LightcurvePoint& p) { ShowPointInPhotometry(p); };
  AddCommandHandler(kSaveCsv, [this] { OnSaveCsv(); });
  AddCommandHandler(kSavePng, [this] { OnSavePng(); });
  AddCommandHandler(kExit, [this] { DestroyWindow(); });
  for (int k = 0; k < 3; ++k) AddCommandHandler(kStyleIds[k], [this, k] { SetStyle(k); });
  // The unit goes to the period search window from here, not from SetTimeUnit, so other callers of
  // SetTimeUnit leave that window alone.
  for (int k = 0; k < 6; ++k)
    AddCommandHandler(kUnitIds[k], [this, k] {
      SetTimeUnit(k);
      if (CPeriodSearchDlg* search = tools_->Search()) search->SelectTimeUnit(k);
    });
  // Only the labelling of the time axis changes, so the points and both ranges, including a zoom,
  // are kept.
  AddCommandHandler(kJdAxis, [this] {
    display_.jdAxis = !display_.jdAxis;
    UpdateMenuChecks();
    plot_.jdAxis = display_.jdAxis;
    UpdateLabels(true);
    SaveLightcurveDisplaySettings(display_);
  });
  AddCommandHandler(kLightTime, [this] { ToggleLightTime(); });
  AddCommandHandler(kHG, [this] { ToggleHG(); });
  AddCommandHandler(kCentre, [this] {
    display_.centreLabels = !display_.centreLabels;
    UpdateMenuChecks();
    plot_.centreLabels = display_.centreLabels;
    Redraw(true, true, true);
    SaveLightcurveDisplaySettings(display_);
  });
  AddCommandHandler(kInverted, [this] {
    display_.invertedAxis = !display_.invertedAxis;
    // The slider's flag is the opposite of the display setting: it is set when magnitudes do not
    // run downwards. It must change before Redraw, because SetRanges reads it to choose the sign
    // of the slider's bounds.
    magnitudeRange_.isInverted = !display_.invertedAxis;
    UpdateMenuChecks();
    plot_.magnitudesDown = display_.invertedAxis;
    Redraw(true, true, true);
    SaveLightcurveDisplaySettings(display_);
  });
  AddCommandHandler(kErrors, [this] {
    display_.showErrors = !display_.showErrors;
    UpdateMenuChecks();
    plot_.showErrors = display_.showErrors;
    // Neither range is reset, so a zoomed view stays as it is while the error bars come and go.
    Redraw(true, false, false);
    SaveLightcurveDisplaySettings(display_);
  });
  // The second argument counts only for the split mode; raw and phased pass the current value
  // along.
  AddCommandHandler(kRaw, [this] { SetPlotMode(kPlotRaw, splitHalves_); });
  AddCommandHandler(kPhased, [this] { SetPlotMode(kPlotPhased, splitHalves_); });
  AddCommandHandler(kSplitPhase, [this] { SetPlotMode(kPlotSplit, false); });
  AddCommandHandler(kSplitHalves, [this] { SetPlotMode(kPlotSplit, true); });
  AddCommandHandler(kDataSettings, [this] { OpenDataSettings(); });
  AddCommandHandler(kFindPeriod, [this] { OpenPeriodSearch(); });
  AddCommandHandler(kDualPeriods, [this] { tools_->OpenManager(); });
  AddCommandHandler(kCircumstances, [this] { OpenCircumstances(); });
  AddCommandHandler(kGraphSettings, [this] { OpenGraphSettings(); });
  AddCommandHandler(kCustomG, [this] { OpenModifyGValue(); });
  tools_ = std::make_unique<PeriodTools>(*this);
}

// Takes the arrow keys before normal dialog handling and gives them to the plot, which shifts the
// selected points. Returning true ends the message here, so the arrows do not also move the focus
// or a slider.
bool CLightcurveDlg::PreTranslateMessage(platform::Message& m) {
  if (m.id == WM_KEYDOWN) {
    const int key = static_cast<int>(m.wParam);
    if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) {
      plot_.OnArrowKey(key);
      return true;
    }
  }
  return CResizingDialog::PreTranslateMessage(m);
}

// Handles the plot menu commands that need the owner. The grouping value is the position in
// kGroupings, whose ids are not all consecutive, so it cannot be had by subtracting the first id.
// An id that matches nothing is ignored.
void CLightcurveDlg::OnPlotCommand(int id) {
  static constexpr int kGroupings[] = {34093, 34094, 34095, 34096, 34123};
  static constexpr std::pair<int, std::int32_t> kFlags[] = {
      {34098, kLegendHideTitle}, {34101, kLegendShortLabels}, {34102, kLegendLargeSymbols}};
  static constexpr std::pair<int, std::int32_t> kMaps[] = {
      {34109, kLegendSymbolMap1}, {34110, kLegendSymbolMap2}, {34111, kLegendSymbolMap3}};
  for (int g = 0; g < 5; ++g)
    if (id == kGroupings[g]) return ChangeLegend([g](auto& s) { s.legendGrouping = g; });
  for (auto [command, bit] : kFlags)
    if (id == command) return ChangeLegend([bit](auto& s) { s.legendFlags ^= bit; });
  for (auto [command, bit] : kMaps)
    if (id == command)
      return ChangeLegend([bit](auto& s) {
        // The symbol maps exclude each other: all three bits are cleared before the chosen one is
        // set, while the other legend flags are kept. The flags above are independent and simply
        // toggle.
        s.legendFlags =
            (s.legendFlags & ~(kLegendSymbolMap1 | kLegendSymbolMap2 | kLegendSymbolMap3)) | bit;
      });
  if (id == 34112) OpenLegendOptions();
  if (id == 33218) DeleteSelectedEntries();
  if (id == 34088) SendTargetsToPlanner();
}

// Selects the point's measurement in the photometry list. A combined point stands for several
// entries, and the first one is used. Nothing happens without a measurements window, without
// entries, or when no set holds the entry any more.
void CLightcurveDlg::ShowPointInPhotometry(const LightcurvePoint& point) {
  CPhotoMeasurementsDlg* rows =
      photometry_.measurementsWindow ? photometry_.measurementsWindow(false) : nullptr;
  if (!rows || point.entries.empty()) return;
  PhotoEntry* e = point.entries.front();
  PhotometrySession& session = photometry_.Session();
  PhotoSet* holder = nullptr;
  for (const auto& set : session.sets)
    if (std::ranges::any_of(set->entries, [e](const auto& x) { return x.get() == e; }))
      holder = set.get();
  if (!holder) return;
  // The list shows the session's current set, so the holder is made current and the list refilled
  // before its rows are searched.
  if (holder != session.current) {
    session.current = holder;
    photometry_.RefreshMeasurements();
  }
  CMyPhotoEntryListCtrl& list = rows->List();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    // Each row carries the address of its entry as item data, so the comparison is by identity and
    // not by time or magnitude.
    if (list.GetItemData(row) != reinterpret_cast<std::intptr_t>(e)) continue;
    list.SelectRow(row);
    if (e->obsRecord && rows->showInViewer)
      rows->showInViewer(*e->obsRecord, photometry_.ListNeighboursInCurrentSet(*e->obsRecord));
    return;
  }
}

// Turns the clicked place on the plot into target times for the session planner and draws them as
// markers. In a phased view a target is a phase that recurs, so it is expanded into the times at
// which it falls within the planner's range.
void CLightcurveDlg::SendTargetsToPlanner() {
  CSessionPlannerDlg* planner = photometry_.sessionPlanner ? photometry_.sessionPlanner() : nullptr;
  double start = 0, end = 0;
  int step = 0;
  if (!planner || !planner->GetTimeRange(start, end, step)) return;
  const bool phased = plotMode_ != kPlotRaw;
  std::vector<double> values;
  for (const LightcurvePoint& p : plot_.points) values.push_back(plot_.GetPhase(p.time));
  PlannerTargetRequest request{values, 0, phased, 0, 0};
  // Receives the vertical values that PixelToValue also returns; only the horizontal ones are used
  // for the request.
  double y = 0;
  plot_.PixelToValue(plot_.menuPoint.x, plot_.menuPoint.y, request.clicked, y);
  plot_.PixelToValue(plot_.XPixelMin(), 0, request.leftEnd, y);
  plot_.PixelToValue(plot_.XPixelMax(), 0, request.rightEnd, y);
  const auto targets = PlannerTargetValues(request);
  // The result holds either the targets or a message saying why there are none; with a message,
  // the existing markers and planner rows are left untouched.
  if (const auto* refusal = std::get_if<std::string>(&targets)) return ShowError(*refusal);
  const LightcurveExtents e = GetExtents(plot_.points);
  const std::vector<double> times =
      PlannerTargetTimes(std::get<0>(targets), phased, plot_.phaseShift, plot_.period,
                         e.earliest ? e.earliest->time : 0.0);
  plot_.markers.clear();
  for (double t : times) plot_.markers.push_back({false, t});
  plot_.Recreate();
  std::vector<double> rows = times;
  // The planner's range is in seconds since 1970 and is converted to JD, with fractions of a
  // second dropped first. If the expansion is refused, the planner's rows are emptied, but the new
  // markers stay on the plot.
  if (phased) {
    rows.clear();
    if (const auto refusal = ExpandPhaseTimestamps(
            times, std::floor(start) / 86400.0 + kUnixEpochJd,
            std::floor(end) / 86400.0 + kUnixEpochJd, step, plot_.period, rows)) {
      planner->ClearRows();
      planner->FillList();
      return ShowError(*refusal);
    }
  }
  std::sort(rows.begin(), rows.end());
  // std::unique drops only neighbouring equal values, so the sort has to come first. Times that
  // differ by even a tiny amount both stay.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (double& t : rows) t = (t - kUnixEpochJd) * 86400.0;
  planner->SetFixedTimes(rows);
  planner->MarkLightcurveRows();
}

// Marks the plotted target whose phase is nearest to that of the given time. If no nearest one is
// found, the empty optional equals no index, so every marker loses its highlight.
void CLightcurveDlg::HighlightPhaseMarker(double jd) {
  std::vector<double> phases;
  for (const LightcurveMarker& m : plot_.markers) phases.push_back(plot_.GetPhase(m.time));
  const std::optional<std::size_t> nearest = NearestMarkerPhase(phases, plot_.GetPhase(jd));
  for (std::size_t i = 0; i < plot_.markers.size(); ++i)
    plot_.markers[i].highlighted = nearest == i;
  plot_.Recreate();
}

// Applies the change to the settings in use and to the working copy of an open settings window.
// Without the second step, applying that window later would bring back the old legend, since
// ApplyGraphSettings replaces the whole record.
void CLightcurveDlg::ChangeLegend(const std::function<void(LightcurveGraphSettings&)>& change) {
  change(graph_);
  if (CLCGraphSettingsDlg* g = GraphSettingsWindow()) change(g->Working());
  SaveGraphSettings(graph_);
  plot_.UpdateLegendMenuChecks();
  plot_.Recreate();
}

// Deletes the measurements behind the selected points from the session; a combined point takes all
// of its entries with it. The points are then rebuilt without resetting the ranges.
void CLightcurveDlg::DeleteSelectedEntries() {
  std::vector<const PhotoEntry*> doomed;
  for (const LightcurvePoint& p : plot_.points)
    if (p.highlighted) doomed.insert(doomed.end(), p.entries.begin(), p.entries.end());
  if (doomed.empty()) return;
  CPhotoMeasurementsDlg* rows =
      photometry_.measurementsWindow ? photometry_.measurementsWindow(false) : nullptr;
  const int selected = rows ? rows->List().GetNextItem(-1, LVNI_SELECTED) : -1;
  // The row above the selected one is chosen again after the deletion: row 5 gives 4, while row 0
  // or no selection (-1) gives 0. It is checked against the shortened list before use.
  const int target = std::max(std::max(selected, 0) - 1, 0);
  for (const auto& set : photometry_.Session().sets)
    std::erase_if(set->entries, [&](const std::unique_ptr<PhotoEntry>& e) {
      return std::ranges::find(doomed, e.get()) != doomed.end();
    });
  // The points refer to the entries just deleted: they go before anything reads them.
  plot_.points.clear();
  photometry_.RefreshMeasurements();
  Redraw(true, false, false);
  if (rows && target < rows->List().GetItemCount()) rows->List().SelectRow(target);
}

CPeriodSearchDlg* CLightcurveDlg::OpenPeriodSearch() {
  CPeriodSearchDlg* search = tools_->OpenSearch();
  if (search) search->SelectTimeUnit(display_.timeUnit);
  return search;
}

// Sets the mode without checking for a period and without drawing; the plot takes it over at the
// next Redraw. SetPlotMode is the checked way in.
void CLightcurveDlg::ShowPhased() {
  plotMode_ = kPlotPhased;
  UpdateMenuChecks();
}

// Opens a fresh circumstances window. It is given functions instead of data, so each call collects
// the entries of the points as they are then, and the period result is empty until the search
// window has a valid solution.
CCircumstancesDlg* CLightcurveDlg::OpenCircumstances() {
  // The old window goes first; assigning the new one directly would create it while the old one
  // still existed.
  circumstances_.reset();
  auto entries = [this] {
    std::vector<const PhotoEntry*> all;
    for (const LightcurvePoint& p : plot_.points)
      all.insert(all.end(), p.entries.begin(), p.entries.end());
    return all;
  };
  auto period = [this]() -> std::optional<PeriodSearchResult> {
    const CPeriodSearchDlg* s = tools_ ? tools_->Search() : nullptr;
    if (!s || !s->SolutionValid()) return std::nullopt;
    return PeriodSearchResult{s->Period(),      s->SearchStep(), s->SearchUnit(),
                              s->Uncertainty(), s->Amplitude(),  s->Rmse()};
  };
  circumstances_ = std::make_unique<CCircumstancesDlg>(GetParent(), entries, period);
  if (!circumstances_->Create()) {
    circumstances_.reset();
    return nullptr;
  }
  circumstances_->ShowWindow(SW_SHOW);
  return circumstances_.get();
}

CLCGraphSettingsDlg* CLightcurveDlg::OpenGraphSettings() {
  graphSettings_.reset();
  // Changes made in the window come back through ApplyGraphSettings, with a flag saying whether
  // the ranges are to be reset too.
  graphSettings_ = std::make_unique<CLCGraphSettingsDlg>(
      this, graph_,
      [this](const LightcurveGraphSettings& g, bool ranges) { ApplyGraphSettings(g, ranges); });
  if (!graphSettings_->Create()) {
    graphSettings_.reset();
    return nullptr;
  }
  graphSettings_->SetTimeUnit(display_.timeUnit);
  graphSettings_->ShowWindow(SW_SHOW);
  return graphSettings_.get();
}

// The object stays in its pointer after the user closes the window, so a non-null pointer is not
// enough; the window itself must still exist. The other window getters follow the same rule.
CLCGraphSettingsDlg* CLightcurveDlg::GraphSettingsWindow() const {
  return graphSettings_ && graphSettings_->IsWindow() ? graphSettings_.get() : nullptr;
}

CModifyGValueDlg* CLightcurveDlg::OpenModifyGValue() {
  modifyG_.reset();
  modifyG_ = std::make_unique<CModifyGValueDlg>(*this, this);
  if (!modifyG_->Create()) {
    modifyG_.reset();
    return nullptr;
  }
  modifyG_->ShowWindow(SW_SHOW);
  return modifyG_.get();
}

CLightcurveLegendOptionsDlg* CLightcurveDlg::OpenLegendOptions() {
  legendWindow_.reset();
  legendWindow_ = std::make_unique<CLightcurveLegendOptionsDlg>(
      GetParent(), [this](const LightcurveLegendOptions& o) {
        legendOptions_ = o;
        plot_.Recreate();
      });
  if (!legendWindow_->Create()) {
    legendWindow_.reset();
    return nullptr;
  }
  legendWindow_->ShowWindow(SW_SHOW);
  return legendWindow_.get();
}

CLightcurveLegendOptionsDlg* CLightcurveDlg::LegendOptionsWindow() const {
  return legendWindow_ && legendWindow_->IsWindow() ? legendWindow_.get() : nullptr;
}

void CLightcurveDlg::RefreshCircumstances() {
  if (CCircumstancesDlg* c = CircumstancesWindow()) c->ShowCircumstances();
}

CCircumstancesDlg* CLightcurveDlg::CircumstancesWindow() const {
  return circumstances_ && circumstances_->IsWindow() ? circumstances_.get() : nullptr;
}

CModifyGValueDlg* CLightcurveDlg::ModifyGValueWindow() const {
  return modifyG_ && modifyG_->IsWindow() ? modifyG_.get() : nullptr;
}

CLCDataSettingsDlg* CLightcurveDlg::OpenDataSettings() {
  dataSettings_.reset();
  dataSettings_ = std::make_unique<CLCDataSettingsDlg>(
      this, data_, [this](const LightcurveDataSettings& s) { ApplyDataSettings(s); });
  if (!dataSettings_->Create()) return nullptr;
  dataSettings_->ShowWindow(platform::ui::SW_SHOW);
  return dataSettings_.get();
}

// Defined here because destroying the owned tool windows needs their complete classes, which the
// includes above supply.
CLightcurveDlg::~CLightcurveDlg() = default;

void CLightcurveDlg::DoDataExchange() {
  BindControl(kPlot, plot_);
  BindControl(kTimeRange, timeRange_);
  BindControl(kMagnitudeRange, magnitudeRange_);
}

// Hands out pointers to this dialog's own records, so the plot sees changes without being told,
// and the pointers are good only while the dialog lives. The reference time is worked out anew on
// each call and is -1 without points.
LightcurveSettingsRefs CLightcurveDlg::SettingsRefs() const {
  LightcurveSettingsRefs s;
  s.graph = &graph_;
  s.legend = &legendOptions_;
  s.display = &display_;
  s.ownerPlotMode = plotMode_;
  const LightcurveExtents e = GetExtents(plot_.points);
  s.referenceTime = e.earliest ? e.earliest->time : -1.0;
  return s;
}

// Loads the saved settings and passes them to the plot and sliders. The loading comes first
// because the axis direction and the slider flag depend on it.
bool CLightcurveDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  LoadGraphSettings(graph_);
  LoadDataSettings(data_);
  LoadDisplaySettings(display_);
  plot_.centreLabels = display_.centreLabels;
  plot_.magnitudesDown = display_.invertedAxis;
  plot_.showErrors = display_.showErrors;
  plot_.jdAxis = display_.jdAxis;
  TakeDataSettings();
  LoadPlotStyle(plotStyle_);
  AxisRangeState& t = timeRange_.range;
  t.isHorizontal = true;
  // The bounds of 0 to 1000 here, and those of the magnitude slider below, only hold the place
  // until a Redraw sets them from the points.
  t.minValue = t.lowValue = 0;
  t.maxValue = t.highValue = 1000;
  timeRange_.callbackOwner = magnitudeRange_.callbackOwner = this;
  // The callbacks are captureless and get the dialog back from the void pointer in callbackOwner,
  // which therefore must point to a CLightcurveDlg.
  timeRange_.onRangeChanged = [](void* o) { static_cast<CLightcurveDlg*>(o)->ApplyTimeRange(); };
  magnitudeRange_.onRangeChanged = [](void* o) {
    static_cast<CLightcurveDlg*>(o)->ApplyMagnitudeRange();
  };
  magnitudeRange_.isInverted = !display_.invertedAxis;
  AxisRangeState& m = magnitudeRange_.range;
  m.isHorizontal = false;
  m.minValue = m.lowValue = display_.invertedAxis ? 0 : -1000;
  m.maxValue = m.highValue = display_.invertedAxis ? 1000 : 0;
  AddControl(kTimeRange, kStretch, kMove, true);
  AddControl(kMagnitudeRange, kMove, kStretch, true);
  AddControl(kPlot, kStretch, kStretch, true);
  plot_.Context().plotStyle = plotStyle_;
  plot_.Title().plotType = "Raw Plot";
  UpdateMenuChecks();
  return true;
}

void CLightcurveDlg::ShowError(const std::string& text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
}

// Sets each check mark from the current state instead of toggling it, so it can be called at any
// time and belongs after every change of these fields. Both split commands share one mode and
// differ by splitHalves_.
void CLightcurveDlg::UpdateMenuChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  for (int k = 0; k < 3; ++k) menu->CheckMenuItem(kStyleIds[k], plotStyle_ == k);
  for (int k = 0; k < 6; ++k) menu->CheckMenuItem(kUnitIds[k], display_.timeUnit == k);
  menu->CheckMenuItem(kJdAxis, display_.jdAxis);
  menu->CheckMenuItem(kRaw, plotMode_ == kPlotRaw);
  menu->CheckMenuItem(kPhased, plotMode_ == kPlotPhased);
  menu->CheckMenuItem(kSplitHalves, plotMode_ == kPlotSplit && splitHalves_);
  menu->CheckMenuItem(kSplitPhase, plotMode_ == kPlotSplit && !splitHalves_);
  menu->CheckMenuItem(kLightTime, options_.lightTimeCorrection);
  menu->CheckMenuItem(kHG, options_.hgCorrection);
  menu->CheckMenuItem(kCentre, display_.centreLabels);
  menu->CheckMenuItem(kErrors, display_.showErrors);
  menu->CheckMenuItem(kInverted, display_.invertedAxis);
}

// Rebuilds the points, the legend's sets and the title's object from the session. The model curve
// is emptied as well, and only SetRanges fills it again, so a redraw must follow before a phased
// plot is complete.
void CLightcurveDlg::RebuildPoints() {
  plot_.points.clear();
  plot_.curve.clear();
  CLightcurveLegend& legend = plot_.Legend();
  legend.Clear();
  photometry_.MarkSelectedSets();
  PhotometrySession& session = photometry_.Session();
  std::vector<LightcurveLegendEntry> entries;
  BuildLightcurvePoints(session, plot_.points, entries, options_);
  for (const LightcurveLegendEntry& e : entries)
    for (const auto& set : session.sets)
      if (set->setId == e.setId) legend.AddSet(*set, e.legendIndex, e.setId, e.firstJd, e.lastJd);
  const std::optional<std::string> object = GetLightcurveTitleObject(session, options_);
  plot_.Title().objectText = object.value_or("");
}

// Without a window nothing is done, not even the rebuild. SetRanges runs even when both range
// flags are off, because it also sets the mode, period and curve. Labels are written before
// Recreate so that one pass draws everything.
void CLightcurveDlg::Redraw(bool rebuild, bool setTimeRange, bool setMagnitudeRange) {
  if (!IsWindow()) return;
  if (rebuild) RebuildPoints();
  SetRanges(ComputeViewRanges(plot_.points, plotMode_ == kPlotRaw), setTimeRange,
            setMagnitudeRange);
  UpdateLabels(false);
  plot_.Recreate();
  if (setTimeRange) timeRange_.Invalidate(false);
  if (setMagnitudeRange) magnitudeRange_.Invalidate(false);
}

// Gives the plot its mode, period, curve and title, and, where asked, resets the shown range and
// its slider to the full extent. With a flag off, the user's zoom on that axis survives.
void CLightcurveDlg::SetRanges(const LightcurveViewRanges& v, bool setTime, bool setMagnitude) {
  LightcurvePlotContext& c = plot_.Context();
  c.plotMode = plotMode_;
  double xMin = v.xMin, xMax = v.xMax;
  if (plotMode_ == kPlotRaw) {
    plot_.period = 0;
    plot_.SetCurvePoints(nullptr);
    plot_.Title().plotType = "Raw Plot";
  } else {
    plot_.epoch = v.xMin;
    if (period_) {
      plot_.period = period_->period;
      plot_.phaseShift = period_->phaseShift;
      // Only the fraction of the shift counts: a shift of 1.25 with a period of 0.4 days gives
      // 0.25 * 0.4 = 0.1 days. A negative shift keeps its sign.
      plot_.timeOffset = std::fmod(period_->phaseShift, 1.0) * period_->period;
      plot_.SetCurvePoints(&period_->curve);
      // The model is applied after the points were rebuilt, since it works on them together with
      // the epoch and offset just set.
      ApplyModel(period_->modelKind, plot_.period, plot_.timeOffset, plot_.points, plot_.epoch,
                 period_->order);
    } else {
      // A phased mode can be current with no period, as after SetPeriodSource has cleared it;
      // zeros then keep an old period from being used.
      plot_.SetCurvePoints(nullptr);
      plot_.period = plot_.phaseShift = plot_.timeOffset = 0;
    }
    xMin = 0;
    // Split halves lays the second half of the period over the first, so its axis ends at phase
    // 0.5.
    xMax = plotMode_ == kPlotSplit && splitHalves_ ? 0.5 : 1.0;
    c.splitColouring = plotMode_ == kPlotSplit ? splitHalves_ : true;
    plot_.Title().plotType = plotMode_ == kPlotPhased ? "Phased Plot"
                             : splitHalves_           ? "Split Halves"
                                                      : "Split Phase";
  }
  if (setTime) {
    plot_.xMin = xMin;
    plot_.xMax = xMax;
    AxisRangeState& t = timeRange_.range;
    t.minValue = t.lowValue = xMin;
    t.maxValue = t.highValue = xMax;
  }
  if (setMagnitude) {
    plot_.yMin = v.yLow;
    plot_.yMax = v.yHigh;
    AxisRangeState& m = magnitudeRange_.range;
    const bool inverted = magnitudeRange_.isInverted;
    // An inverted slider works in negated magnitudes with the ends swapped, so that its low value
    // stays below its high one: 14.2 to 15.0 becomes -15.0 to -14.2.
    m.minValue = m.lowValue = inverted ? -v.yHigh : v.yLow;
    m.maxValue = m.highValue = inverted ? -v.yLow : v.yHigh;
  }
}

void CLightcurveDlg::ApplyTimeRange() {
  plot_.xMin = timeRange_.range.lowValue;
  plot_.xMax = timeRange_.range.highValue;
  plot_.Recreate();
}

// Undoes the negation made in SetRanges: slider values of -14.8 to -14.4 give a yMin of 14.4 and a
// yMax of 14.8. The points are not rebuilt.
void CLightcurveDlg::ApplyMagnitudeRange() {
  const AxisRangeState& m = magnitudeRange_.range;
  if (magnitudeRange_.isInverted) {
    plot_.yMin = -m.highValue;
    plot_.yMax = -m.lowValue;
  } else {
    plot_.yMin = m.lowValue;
    plot_.yMax = m.highValue;
  }
  plot_.Recreate();
}

// Writes the axis titles, label scaling and notes from the points, options and period. Pass false
// when the caller recreates the plot itself.
void CLightcurveDlg::UpdateLabels(bool recreate) {
  const LightcurveExtents e = GetExtents(plot_.points);
  double jdo = e.earliest ? e.earliest->time : 0.0;
  double alpha = e.earliest ? e.earliest->phaseAngle : 0.0;
  const bool phased = plotMode_ != kPlotRaw;
  if (period_ && phased) {
    // The zero point moves from the earliest time by the fraction of the phase shift: 2459000.1
    // with a shift of 0.25 and a period of 0.4 gives 2459000.2. The angle then comes from the
    // point nearest to that time, the first in the list on a tie.
    jdo += std::fmod(period_->phaseShift, 1.0) * period_->period;
    double nearest = 0;
    bool found = false;
    for (const LightcurvePoint& p : plot_.points)
      if (!found || std::abs(p.time - jdo) < nearest) {
        nearest = std::abs(p.time - jdo);
        alpha = p.phaseAngle;
        found = true;
      }
  }
  const std::string a =
      PrintfText(options_.lightTimeCorrection ? "JDo(LTC): %.6f" : "JDo: %.6f", jdo);
  const std::string b = PrintfText("alpha(JDo): %.1f", alpha);
  plot_.yTitle = "Magnitude";
  // The band is named only if the reference is valid and the points share a single band; otherwise
  // the title stays plain.
  if (options_.referenceValid && options_.singleBand && !options_.bandText.empty())
    plot_.yTitle += " (" + BandShown(options_.bandText) + ")";
  CLightcurveLegend& legend = plot_.Legend();
  if (!phased) {
    const std::string title = UnitTitle(display_.timeUnit);
    if (!title.empty()) plot_.xTitle = title;
    // The negated earliest time as offset makes the labels count from the first point, in the
    // chosen unit.
    plot_.xLabelOffset = e.earliest ? -e.earliest->time : 0.0;
    plot_.xLabelFactor = TimeUnitFactor(display_.timeUnit);
    plot_.Notes().text = a + "         " + b;
    legend.fitOrder = 0;
  } else {
    plot_.xTitle = "Phase";
    plot_.xLabelOffset = 0;
    plot_.xLabelFactor = 1.0;
    if (period_) {
      plot_.Notes().text = period_->periodText + "         " +
                           PrintfText("Amp: %.3f", period_->amplitude) + "\r\n" + a + "         " +
                           b;
      if (!period_->zeroPointText.empty()) plot_.Notes().text += "\r\n" + period_->zeroPointText;
      legend.fitOrder = period_->order;
    } else {
      plot_.Notes().text = a + "         " + b;
      legend.fitOrder = 0;
    }
  }
  // Each branch above assigned the notes afresh, so appending here does not pile up lines over
  // repeated calls.
  if (const std::string left = OutlierNote(options_); !left.empty())
    plot_.Notes().text += "\r\n" + left;
  if (recreate) plot_.Recreate();
}

// Replaces the previous highlighting. A combined point lights up as soon as one of its entries is
// in the list, and an empty list clears them all.
void CLightcurveDlg::HighlightEntries(std::span<const PhotoEntry* const> entries) {
  for (LightcurvePoint& p : plot_.points) {
    p.highlighted = 0;
    for (const PhotoEntry* e : p.entries)
      if (std::ranges::find(entries, e) != entries.end()) p.highlighted = 1;
  }
  plot_.Invalidate(false);
}

void CLightcurveDlg::SetTimeUnit(std::int32_t unit) {
  display_.timeUnit = unit;
  if (CLCGraphSettingsDlg* g = GraphSettingsWindow()) g->SetTimeUnit(unit);
  UpdateMenuChecks();
  UpdateLabels(true);
  SaveLightcurveDisplaySettings(display_);
}

// Stores the model that outliers are judged against and rebuilds the points at once, so the caller
// can read the new set straight away. Drawing is left to a later Redraw.
void CLightcurveDlg::FenceOutliersAbout(std::int32_t kind, double periodDays, std::int32_t order) {
  options_.outlierModelKind = kind;
  options_.outlierModelPeriod = periodDays;
  options_.outlierModelOrder = order;
  RebuildPoints();
}

// The reduced magnitude is stored in each entry, so it has to be computed again whenever the slope
// G changes. Entries without distances are passed over, as are sets not in use. The redraw then
// picks up the stored values.
void CLightcurveDlg::ApplyHGCorrection() {
  PhotometrySession& session = photometry_.Session();
  for (const auto& set : session.sets)
    if (SetInUse(*set, options_))
      for (const auto& entry : set->entries)
        if (HasDistances(*entry)) ComputeReducedMagnitude(*entry, session.objectData.gSlope);
  Redraw(true, true, true);
}

// Copies the data settings into the options that BuildLightcurvePoints reads; the change shows
// only after a rebuild.
void CLightcurveDlg::TakeDataSettings() {
  options_.rejectOutliers = data_.excludeOutliers;
  options_.outlierFactor = data_.outlierFactor;
  options_.combine = data_.combineSamples;
  options_.combineSamples = data_.samplesToCombine;
  options_.combineMinutes = data_.combineMinutes;
}

void CLightcurveDlg::ApplyGraphSettings(const LightcurveGraphSettings& settings, bool setRanges) {
  graph_ = settings;
  UpdateMenuChecks();
  Redraw(true, setRanges, setRanges);
  if (CPeriodogramDlg* p = tools_->Periodogram()) p->Plot().Recreate();
}

void CLightcurveDlg::ApplyDataSettings(const LightcurveDataSettings& settings) {
  data_ = settings;
  TakeDataSettings();
  UpdateMenuChecks();
  // Rejecting or combining samples changes which points exist, so both ranges are fitted again and
  // a zoom is lost.
  Redraw(true, true, true);
}

// Only stores the period, or clears it when given none; the mode and the plot stay as they are
// until the next Redraw.
void CLightcurveDlg::SetPeriodSource(std::optional<LightcurvePeriodSource> source) {
  period_ = std::move(source);
}

void CLightcurveDlg::SetStyle(std::int32_t style) {
  plotStyle_ = style;
  plot_.Context().plotStyle = style;
  plot_.Recreate();
  UpdateMenuChecks();
  SavePlotStyle(style);
}

void CLightcurveDlg::SetPlotMode(std::int32_t mode, bool splitHalves) {
  // Refused before any state changes, so the current view and its menu checks stay right. A period
  // of zero or less counts as none, since times cannot be folded by it.
  if (mode != kPlotRaw && (!period_ || period_->period <= 0)) {
    ShowError(mode == kPlotPhased ? kNoPeriodPhased : kNoPeriodSplit);
    return;
  }
  plotMode_ = mode;
  // The choice between halves and phase is remembered only from split commands, so visiting the
  // raw or phased plot does not alter it.
  if (mode == kPlotSplit) splitHalves_ = splitHalves;
  UpdateMenuChecks();
  Redraw(true, true, true);
}

// Switches back to off, after a message, when the sets in use lack the correction. The menu and
// plot are refreshed in either case.
void CLightcurveDlg::ToggleLightTime() {
  options_.lightTimeCorrection = !options_.lightTimeCorrection;
  if (options_.lightTimeCorrection &&
      !SetsHaveLightTimeCorrection(photometry_.Session(), options_)) {
    ShowError(kNoObjectDataLightTime);
    options_.lightTimeCorrection = false;
  }
  UpdateMenuChecks();
  Redraw(true, true, true);
}

void CLightcurveDlg::ToggleHG() {
  options_.hgCorrection = !options_.hgCorrection;
  if (options_.hgCorrection && !SetsHaveReducedMagnitudes(photometry_.Session(), options_)) {
    ShowError(kNoObjectDataHG);
    options_.hgCorrection = false;
  }
  // Runs only if the correction stayed on. Switching it off leaves the reduced magnitudes in the
  // entries, as only the option decides whether they are used.
  if (options_.hgCorrection) ApplyHGCorrection();
  UpdateMenuChecks();
  Redraw(true, true, true);
}

// Builds the CSV text for the current mode. It sorts the plot's own points by time, so their order
// in the plot changes too; phased rows also come in time order, not by phase.
std::string CLightcurveDlg::CsvText() {
  std::stable_sort(plot_.points.begin(), plot_.points.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  const bool raw = plotMode_ == kPlotRaw;
  std::string text = raw ? "JD,Mag,MagErr\r\n" : "Phase,Mag,MagErr,Curve\r\n";
  const double p = plot_.period, jd0 = plot_.epoch, offset = plot_.timeOffset;
  for (const LightcurvePoint& point : plot_.points) {
    if (raw) {
      text += PrintfText("%f,%f,%f\r\n", point.time, point.magnitude, point.magnitudeError);
      continue;
    }
    // Adding 3650 periods keeps the value positive for points before the zero point, where fmod
    // alone would return a negative remainder. With p = 0.4, offset 0.1 and a point at the epoch,
    // 1459.9 leaves 0.3, so the phase is 0.75 and not -0.25.
    const double phase = p > 0 ? std::fmod(p * 3650 + (point.time - jd0 - offset), p) / p : 0.0;
    text += PrintfText("%f,%f,%f,%f\r\n", phase, point.magnitude, point.magnitudeError,
                       point.curveValue);
  }
  return text;
}

void CLightcurveDlg::OnSaveCsv() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kCsvFilter;
  std::optional<std::string> path = Choose(request);
  if (!path) return;
  ShowWindow(SW_SHOW);
  BringWindowToTop();
  // The length is tested first because size() - 4 would wrap round for a shorter path and make
  // substr throw.
  if (path->size() < 4 || path->substr(path->size() - 4) != ".csv") *path += ".csv";
  // A file that cannot be created ends the command quietly; a write that fails later says so.
  if (const auto error = WriteWholeFile(*path, CsvText(), "")) {
    if (!error->empty()) ShowError(*error);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "CSV file saved OK\r\nWould you like to open it?", "Info",
                           platform::MB_YESNO) == platform::IDYES)
    ShellOpen(*path);
}

void CLightcurveDlg::OnSavePng() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kPngFilter;
  const std::optional<std::string> path = Choose(request);
  if (!path) return;
  // Whatever extension was typed is replaced, since SaveImage picks the format from it; "plot.jpg"
  // is saved as "plot.png".
  const std::string file = RemoveExtension(*path) + ".png";
  if (plot_.SaveImage(file) != 0) ShowError(PrintfText("Unable to save '%s'", file.c_str()));
}
