#include "astrometry/ui/img_stats_report_dlg.h"

#include <filesystem>
#include <memory>
#include <string>

#include "charts/ui/plot_graph_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 439;
constexpr int kList = 1145;
constexpr int kMedianLabel = 1506;
constexpr int kSaveCsvCommand = 33054;
constexpr const char* kCsvFilter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";

// A chosen name without an extension takes ".csv".
std::string WithCsvExtension(std::string path) {
  if (std::filesystem::path(path).extension().empty()) path += ".csv";
  return path;
}

}  // namespace

void FeedImgStatsPlot(CPlotGraphDlg& window, const ImgStatsPlot& plot,
                      std::span<const StarStatRecord> records) {
  window.ClearPoints();
  for (const auto& [x, y] : ImgStatsPlotPoints(plot, records)) window.AddPoint(x, y);
  window.SetAxisNames(plot.xName, plot.yName);
  PlotGraph& g = window.Plot();
  double xMax = 0.0, yMax = 0.0;
  CPlotGraphDlg::ComputeRanges(window.Points(), g.xMin, g.yMin, xMax, yMax);
  g.xMin = 0.0;
  g.yMin = 0.0;
  g.xMax = plot.xMax.Of(xMax);
  g.yMax = plot.yMax.Of(yMax);
  g.xScale = plot.xScale;
  g.yScale = plot.yScale;
  window.UpdateScrollBars();
  g.threshold = plot.thresholdReference;
  g.below = plot.thresholdBelow != 0;
  g.searchDirection = plot.direction;
  g.minSamples = kImgStatsPlotThresholdCount;
  g.minFraction = kImgStatsPlotThresholdFraction;
  window.ComputeThreshold();
  window.ShowThreshold();
  window.Redraw();
}

CImgStatsReportDlg::CImgStatsReportDlg(ImgStatsReportLinks links, CWnd* parent)
    : CBaseDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddMessageHandler(MSG_STATS_RECORD, [this](platform::Message& m) -> platform::LRESULT {
    if (const auto* record = static_cast<const StarStatRecord*>(m.data.get()))
      report_.Add(*record, static_cast<int>(m.wParam));
    return 0;
  });
  AddMessageHandler(MSG_STATS_DONE, [this](platform::Message&) -> platform::LRESULT {
    OnDone();
    return 0;
  });
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    if (!list_.Sorting()) SetTimer(kTimerCentreOnRow, 1);
  });
  AddCommandHandler(kSaveCsvCommand, [this] { OnSaveCsv(); });
  for (const ImgStatsPlot& plot : ImgStatsPlots())
    AddCommandHandler(plot.command, [this, &plot] { OnPlot(plot); });
  AddCommandHandler(kImgStatsMedianResidualCommand, [this] {
    if (links_.medianResidual) links_.medianResidual();
  });
}

void CImgStatsReportDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CImgStatsReportDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  AddAnchor(kList, 0, 0, 100, 100);
  AddAnchor(kMedianLabel, 0, 100, 100, 0);
  list_.InsertColumns();
  return true;
}

void CImgStatsReportDlg::OnDone() {
  ShowWindow(SW_SHOW);
  report_.Finish();
  list_.Fill(report_.records());
  SetDlgItemText(kMedianLabel, report_.MedianLabel());
}

void CImgStatsReportDlg::OnTimer(int id) {
  if (id != kTimerCentreOnRow) {
    CBaseDialog::OnTimer(id);
    return;
  }
  KillTimer(id);
  CentreOnSelectedRow();
}

void CImgStatsReportDlg::CentreOnSelectedRow() {
  const StarStatRecord* r = list_.RecordAt(list_.GetNextItem(-1, LVNI_SELECTED));
  if (r && links_.centreOnPixel) links_.centreOnPixel(r->ctX, r->ctY);
}

void CImgStatsReportDlg::OnSaveCsv() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kCsvFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  const std::string path = WithCsvExtension(*chosen);
  if (!report_.WriteCsv(path)) {
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for writing", "Error");
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(), "Save OK -- would you like to open the CSV?", "Info",
                           platform::MB_YESNO) == platform::IDYES)
    ShellOpen(path);
}

void CImgStatsReportDlg::OnPlot(const ImgStatsPlot& plot) {
  if (CPlotGraphDlg* window = links_.openPlotGraph ? links_.openPlotGraph() : nullptr)
    FeedImgStatsPlot(*window, plot, report_.records());
}
