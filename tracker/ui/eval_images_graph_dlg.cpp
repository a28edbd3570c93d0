/*
 * Plots one property of the image evaluation against the image number and exports the results as
 * CSV. Result sets arrive through FillSeries and are kept in series_; Refresh rebuilds the whole
 * graph from series_ and settings_, so a menu choice only has to change a setting and refresh. The
 * range controls report back through static callbacks that change just the graph's limits, so a
 * zoom lasts until the next Refresh. The export takes its data from the report window's sets, not
 * from series_.
 */
#include "tracker/ui/eval_images_graph_dlg.h"

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/printf_text.h"
#include "improc/list_statistics.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kGraph = 1518;
constexpr int kVerticalRange = 1519;
constexpr int kHorizontalRange = 1834;
constexpr int kExportCsvCommand = 33947;
constexpr double kInitialRange = 1000.0;
constexpr const char* kCsvFilter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr const char* kExportFailed =
    "Export failed\r\nMake sure the CSV file is not currently open by another process";

// The six menu groups in menu order; an item's place in its group is the value it chooses.
enum Group { kRegion, kProperty, kSymbol, kSize, kTransparency, kScale, kGroups };
// The ids have gaps, so they are looked up here and not computed. The order within a row matters:
// 33653 is fifth in its row and so stands for property 4, and reordering would give saved settings
// another meaning.
const std::vector<int> kGroupItems[kGroups] = {
    {33625, 33626, 33627}, {33628, 33629, 33651, 33652, 33653},
    {33657, 33658, 33659}, {33660, 33661, 33662},
    {33665, 33666},        {33667, 33671, 33672, 33673},
};

int ChoiceOf(const EvalGraphSettings& s, int group) {
  switch (group) {
    case kRegion:
      return s.region;
    case kProperty:
      return s.property;
    case kSymbol:
      return s.plotSymbol;
    case kSize:
      return s.plotSize;
    case kTransparency:
      return s.transparent;
    default:
      return s.scale;
  }
}

void SetChoice(EvalGraphSettings& s, int group, int value) {
  switch (group) {
    case kRegion:
      s.region = value;
      break;
    case kProperty:
      s.property = value;
      break;
    case kSymbol:
      s.plotSymbol = value;
      break;
    case kSize:
      s.plotSize = value;
      break;
    case kTransparency:
      s.transparent = static_cast<std::uint8_t>(value);
      break;
    default:
      s.scale = value;
      break;
  }
}

std::string WithCsvEnding(std::string path) {
  if (!path.ends_with(".csv")) path += ".csv";
  return path;
}

}  // namespace

CEvalImagesGraphDlg::CEvalImagesGraphDlg(CSkyloomDlg* main, CWnd* parent,
                                         EvalReportSetsSource reportSets,
                                         ImageRowCountSource imageRows)
    : CResizingDialog(kEvalImagesGraphPlacementVersion, kEvalImagesGraphTemplate, parent),
      main_(main),
      reportSets_(std::move(reportSets)),
      imageRows_(std::move(imageRows)) {
  // g and i are captured by value, since the loops are long over when a handler runs.
  for (int g = 0; g < kGroups; ++g)
    for (int i = 0; i < static_cast<int>(kGroupItems[g].size()); ++i)
      AddCommandHandler(kGroupItems[g][i], [this, g, i] { Choose(g, i); });
  AddCommandHandler(kExportCsvCommand, [this] { ExportCsv(); });
}

void CEvalImagesGraphDlg::DoDataExchange() {
  BindControl(kGraph, graph_);
  BindControl(kVerticalRange, vertical_);
  BindControl(kHorizontalRange, horizontal_);
}

bool CEvalImagesGraphDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // The result of the load is not checked: whatever settings_ holds afterwards goes through the
  // sanitizing step before it is used to mark menu items and select a series.
  LoadEvalGraphSettings(settings_);
  settings_ = SanitizeEvalGraphSettings(settings_);
  UpdateChecks();
  AddControl(kGraph, kStretch, kStretch, false);
  AddControl(kHorizontalRange, kStretch, kMove, false);
  AddControl(kVerticalRange, kMove, kStretch, false);
  horizontal_.callbackOwner = vertical_.callbackOwner = this;
  horizontal_.onRangeChanged = &CEvalImagesGraphDlg::OnHorizontalRange;
  vertical_.onRangeChanged = &CEvalImagesGraphDlg::OnVerticalRange;
  horizontal_.range.isHorizontal = true;
  vertical_.range.isHorizontal = false;
  vertical_.isInverted = true;
  // A placeholder range for both axes until the first Refresh puts in the range of the data.
  ShowAxisRanges({0.0, kInitialRange}, {0.0, kInitialRange});
  return true;
}

void CEvalImagesGraphDlg::UpdateChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  // Items are set both on and off, so the mark of the previous choice goes away.
  for (int g = 0; g < kGroups; ++g)
    for (int i = 0; i < static_cast<int>(kGroupItems[g].size()); ++i)
      menu->CheckMenuItem(kGroupItems[g][i], ChoiceOf(settings_, g) == i);
}

void CEvalImagesGraphDlg::Choose(int group, int value) {
  SetChoice(settings_, group, value);
  UpdateChecks();
  Refresh();
  SaveEvalGraphSettings(settings_);
}

void CEvalImagesGraphDlg::FillSeries(const EvalResultSet& set) {
  // A negative index marks a set that belongs to no single image; it is dropped before the redraw.
  if (set.index < 0) return;
  AddEvalResultSet(series_, set);
  Refresh();
}

// The vertical control runs from the top, so it holds the y range negated.
void CEvalImagesGraphDlg::ShowAxisRanges(const EvalValueRange& x, const EvalValueRange& y) {
  // Limits and thumbs get the same values, which drops any earlier zoom. A y range of 95 to 100
  // becomes -100 to -95 in the vertical control.
  AxisRangeState& h = horizontal_.range;
  h.minValue = h.lowValue = x.lo;
  h.maxValue = h.highValue = x.hi;
  AxisRangeState& v = vertical_.range;
  v.minValue = v.lowValue = -y.hi;
  v.maxValue = v.highValue = -y.lo;
}

void CEvalImagesGraphDlg::Refresh() {
  graph_.Clear();
  const EvalSeries& series = SelectEvalSeries(series_, settings_.region, settings_.property);
  const std::string name(EvalSeriesName(settings_.property));
  GraphSettings& g = graph_.settings;
  std::vector<double> values;
  for (const EvalSeriesPoint& point : series) {
    const double x = point.index + 1.0;
    graph_.points.push_back({x, point.value, 0, -1});
    values.push_back(point.value);
    // The first point seeds both ranges, so that min and max start from real data.
    if (!graph_.rangeSet) {
      graph_.rangeSet = true;
      g.xMin = g.xMax = x;
      g.yMin = g.yMax = point.value;
    }
    g.xMin = std::min(g.xMin, x);
    g.xMax = std::max(g.xMax, x);
    g.yMin = std::min(g.yMin, point.value);
    g.yMax = std::max(g.yMax, point.value);
  }
  // The scale setting decides the final y range, which replaces the plain minimum and maximum
  // found above once the controls are set.
  const EvalValueRange y = EvalGraphYRange(values, settings_.property, settings_.scale);
  g.lineSlope = 0.0;
  // With a slope of zero the fitted line is a level line at the median.
  g.lineIntercept = QuantileOfList(values, 0.5);
  g.showFittedLine = true;
  g.xAxisText = "Image Number";
  g.yAxisText = name;
  g.title = PrintfText("%s vs Image", name.c_str());
  g.xLabelFormat = "%.0f";
  ShowAxisRanges({g.xMin, g.xMax}, y);
  g.yMin = y.lo;
  g.yMax = y.hi;
  graph_.symbolSize = 2 * settings_.plotSize + 3;
  // Symbols count from 1, and the non-transparent ones come in the second half: with symbolCount /
  // 2 equal to 3, plotSymbol 2 gives 3 when transparent and 6 when not.
  graph_.symbolNumber =
      settings_.plotSymbol + 1 + (settings_.transparent ? 0 : graph_.symbolCount / 2);
  horizontal_.Invalidate(false);
  vertical_.Invalidate(false);
  Invalidate(false);
  g.message = "Loading complete";
  g.messageMode = false;
  graph_.Redraw();
}

void CEvalImagesGraphDlg::OnHorizontalRange(void* owner) {
  auto* self = static_cast<CEvalImagesGraphDlg*>(owner);
  self->graph_.settings.xMin = self->horizontal_.range.lowValue;
  self->graph_.settings.xMax = self->horizontal_.range.highValue;
  self->graph_.Redraw();
}

void CEvalImagesGraphDlg::OnVerticalRange(void* owner) {
  auto* self = static_cast<CEvalImagesGraphDlg*>(owner);
  // Negating swaps the ends: control values -100 to -95 give 95 to 100, with yMin taken from
  // highValue.
  self->graph_.settings.yMin = -self->vertical_.range.highValue;
  self->graph_.settings.yMax = -self->vertical_.range.lowValue;
  self->graph_.Redraw();
}

void CEvalImagesGraphDlg::ExportCsv() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kCsvFilter;
  // Qualified because the member Choose would otherwise hide the chooser function.
  const std::optional<std::string> chosen = platform::ui::Choose(request);
  if (!chosen) return;
  const std::string path = WithCsvEnding(*chosen);
  const std::vector<EvalResultSet>* sets = reportSets_ ? reportSets_() : nullptr;
  const int rows = imageRows_ ? imageRows_() : 0;
  // A closed report window gives null and ends in the same message as a failed write.
  if (!sets || !WriteEvalResultsCsv(path, *sets, rows)) {
    platform::MessageBox(GetSafeHwnd(), kExportFailed, "Error", platform::MB_OK);
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "Export OK; would you like to open the file for viewing?",
                           "Success", platform::MB_YESNO) == platform::IDYES)
    ShellOpen(path);
}
