/*
 * Draws the error of each trial against its period and keeps the plot's limits in step with two
 * range controls. Once the plot has its points, FitAxesToData sets the plot and both controls
 * together; after that the flow runs the other way, from a control through its range handler into
 * the plot, and ends in Recreate. The points hold their periods in days, and the chosen time unit
 * enters through the axis label factor and the CSV text. The linear or logarithmic choice lives in
 * the dialog, the plot, the menu checks and the saved settings, and SetScale updates all four.
 */
#include "lightcurves/ui/periodogram_dlg.h"

#include <algorithm>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/ui/my_dialog.h"
#include "lightcurves/period_search.h"
#include "lightcurves/period_search_settings.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kSaveCsv = 57603, kSavePng = 33137, kExit = 32771, kLinear = 33164, kLog = 33165;
// Label and pattern pairs separated by bars, with a double bar closing the list.
constexpr char kCsvFilter[] = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr char kPngFilter[] = "PNG images (*.png)|*.png|All Files (*.*)|*.*||";

}  // namespace

CPeriodogramDlg::CPeriodogramDlg(CWnd* parent,
                                 std::function<const LightcurveGraphSettings*()> graph)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), graphSource_(std::move(graph)) {
  // Defaults go in first, so graph_ is usable even if graphSource_ is empty or returns null.
  SetGraphSettingsDefaults(graph_);
  // The title is the spectrum's own, never an object label.
  plot_.settingsSource = [this] {
    // Runs at each request of the plot, so it picks up the current graph settings; on null the
    // last copy stays. labelSource has to be set after the copy, which would overwrite it.
    if (const LightcurveGraphSettings* g = graphSource_ ? graphSource_() : nullptr) graph_ = *g;
    graph_.labelSource = 2;
    LightcurveSettingsRefs refs;
    refs.graph = &graph_;
    return refs;
  };
  AddCommandHandler(kSaveCsv, [this] { OnSaveCsv(); });
  AddCommandHandler(kSavePng, [this] { OnSavePng(); });
  AddCommandHandler(kExit, [this] { DestroyWindow(); });
  AddCommandHandler(kLinear, [this] { SetScale(false); });
  AddCommandHandler(kLog, [this] { SetScale(true); });
}

void CPeriodogramDlg::DoDataExchange() {
  BindControl(kPlot, plot_);
  BindControl(kVertical, vertical_);
  BindControl(kHorizontal, horizontal_);
}

bool CPeriodogramDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // Loaded before plot_.logX and the menu checks are set below, since both follow this value.
  logarithmic_ = LoadPeriodogramLogarithmic(logarithmic_);
  // The range callbacks are plain functions that capture nothing, so they reach the dialog through
  // this pointer and cast it back.
  horizontal_.callbackOwner = vertical_.callbackOwner = this;
  horizontal_.isInverted = false;
  AxisRangeState& h = horizontal_.range;
  h.isHorizontal = true;
  // A starting range that stands until FitAxesToData replaces it with the extent of the points.
  h.minValue = h.lowValue = 0;
  h.maxValue = h.highValue = 1000;
  horizontal_.onRangeChanged = [](void* o) {
    static_cast<CPeriodogramDlg*>(o)->OnHorizontalRangeChanged();
  };
  // The vertical control works on negated values, and isInverted tells the range handler to negate
  // them back and swap the two ends.
  vertical_.isInverted = true;
  AxisRangeState& v = vertical_.range;
  v.isHorizontal = false;
  v.minValue = v.lowValue = -1000;
  // Negating -0.0 gives a plain 0 for the plot's yMin.
  v.maxValue = v.highValue = -0.0;
  vertical_.onRangeChanged = [](void* o) {
    static_cast<CPeriodogramDlg*>(o)->OnVerticalRangeChanged();
  };
  AddControl(kHorizontal, kStretch, kMove, true);
  AddControl(kVertical, kMove, kStretch, true);
  AddControl(kPlot, kStretch, kStretch, true);
  plot_.Context().plotStyle = kPlotClassic;
  plot_.Notes().text.clear();
  plot_.yTitle = "RMSE (x0.01 mag)";
  plot_.xTitle = "Period (s)";
  plot_.yFormat = "%.3f";
  plot_.alternateMode = true;
  plot_.Title().plotType = "Period Spectrum";
  plot_.logX = logarithmic_;
  UpdateScaleChecks();
  return true;
}

void CPeriodogramDlg::UpdateScaleChecks() {
  if (CMenu* menu = GetMenu()) {
    menu->CheckMenuItem(kLinear, !logarithmic_);
    menu->CheckMenuItem(kLog, logarithmic_);
  }
}

// The plot's flag has to change before Recreate, or the plot would be rebuilt on the old scale.
void CPeriodogramDlg::SetScale(bool logarithmic) {
  logarithmic_ = logarithmic;
  plot_.logX = logarithmic;
  SavePeriodogramLogarithmic(logarithmic);
  UpdateScaleChecks();
  plot_.Recreate();
}

// The range check guards the lookup in kTitles. The points are not converted: the label factor is
// the length of one day in the unit, such as 24 for hours (unit 2). Unlike SetScale, this does not
// call Recreate.
void CPeriodogramDlg::SetTimeUnit(std::int32_t unit) {
  static constexpr const char* kTitles[] = {"Seconds", "Minutes", "Hours",
                                            "Days",    "Weeks",   "Years"};
  unit_ = unit;
  if (unit < 0 || unit > 5) return;
  plot_.xTitle = kTitles[unit];
  plot_.xLabelFactor = DaysToTimeUnit(1.0, unit);
}

void CPeriodogramDlg::OnHorizontalRangeChanged() {
  const AxisRangeState& h = horizontal_.range;
  plot_.xMin = horizontal_.isInverted ? -h.highValue : h.lowValue;
  plot_.xMax = horizontal_.isInverted ? -h.lowValue : h.highValue;
  plot_.Recreate();
}

// Negation reverses the order, so the high end gives yMin and the low end yMax: a control range of
// -12 to -3 shows errors 3 to 12.
void CPeriodogramDlg::OnVerticalRangeChanged() {
  const AxisRangeState& v = vertical_.range;
  plot_.yMin = vertical_.isInverted ? -v.highValue : v.lowValue;
  plot_.yMax = vertical_.isInverted ? -v.lowValue : v.highValue;
  plot_.Recreate();
}

// Call after the points have changed. With no points there are no extents, and the plot and both
// controls keep their ranges.
void CPeriodogramDlg::FitAxesToData() {
  const LightcurveExtents e = GetExtents(plot_.points);
  if (!e.earliest) return;
  plot_.xMin = e.earliest->time;
  plot_.xMax = e.latest->time;
  plot_.yMin = e.brightest->magnitude;
  plot_.yMax = e.faintest->magnitude;
  AxisRangeState& h = horizontal_.range;
  h.minValue = h.lowValue = plot_.xMin;
  h.maxValue = h.highValue = plot_.xMax;
  AxisRangeState& v = vertical_.range;
  // Stored negated to match the inverted control: errors from 2 to 7 become a range of -7 to -2,
  // which OnVerticalRangeChanged turns back into 2 to 7.
  v.minValue = v.lowValue = -plot_.yMax;
  v.maxValue = v.highValue = -plot_.yMin;
  plot_.Recreate();
  horizontal_.Invalidate(false);
  vertical_.Invalidate(false);
  Invalidate(false);
}

// Converts each period from days on the way out, so with hours chosen a trial of 0.5 days is
// written as 12.000000. The rows keep the order of the points.
std::string CPeriodogramDlg::CsvText() const {
  std::string text = "Period(" + GetTimeUnitName(unit_) + "),RMSE\r\n";
  for (const LightcurvePoint& p : plot_.points)
    text += PrintfText("%f,%f\r\n", DaysToTimeUnit(p.time, unit_), p.magnitude);
  return text;
}

void CPeriodogramDlg::OnSaveCsv() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kCsvFilter;
  std::optional<std::string> path = Choose(request);
  if (!path) return;
  if (IsInteractive()) {
    if (IsIconic()) ShowWindow(SW_RESTORE);
    ShowWindow(SW_SHOW);
    BringWindowToTop();
    SetForegroundWindow();
  }
  // The suffix is added, not exchanged: "run.txt" becomes "run.txt.csv", while "run.csv" stays as
  // it is.
  const std::size_t at = path->find(".csv");
  if (at == std::string::npos || at + 4 != path->size()) *path += ".csv";
  // A file that cannot be created ends the command quietly; a write that fails later says so.
  if (const auto error = WriteWholeFile(*path, CsvText(), "")) {
    if (!error->empty()) platform::MessageBox(GetSafeHwnd(), *error, "Error", platform::MB_OK);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "CSV file saved OK\r\nWould you like to open it?", "Info",
                           platform::MB_YESNO) == platform::IDYES)
    ShellOpen(*path);
}

void CPeriodogramDlg::OnSavePng() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kPngFilter;
  const std::optional<std::string> path = Choose(request);
  if (!path) return;
  // Here the extension is replaced, so "run.txt" is saved as "run.png".
  plot_.SaveImage(RemoveExtension(*path) + ".png");
}
