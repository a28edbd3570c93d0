#include "satellites/ui/initial_tle_dlg.h"

#include <cstdlib>
#include <memory>

#include "charts/ui/graph_multi_range_dlg.h"
#include "foundation/printf_text.h"
#include "satellites/sat_entry.h"

using namespace platform::ui;

namespace {

constexpr double kPlottedRmseLimit = 3.0;

double NumberOf(const std::string& text) {
  return std::atof(text.c_str());
}

}  // namespace

// The sweep thread's side: the abort flag and a blocking hand-over of each result.
class CInitialTLEDlg::Sink : public InitialTleSweepSink {
 public:
  Sink(platform::WindowHandle window, const std::atomic<bool>& abort)
      : window_(window), abort_(abort) {}
  bool AbortRequested() override { return abort_; }
  void DeliverResult(InitialTleResult result) override {
    platform::Message m = platform::MakeMessage(kMsgInitialTleResult);
    m.data = std::make_shared<InitialTleResult>(std::move(result));
    platform::SendMessage(window_, std::move(m));
  }

 private:
  platform::WindowHandle window_;
  const std::atomic<bool>& abort_;
};

CInitialTLEDlg::CInitialTLEDlg(CWnd* parent, InitialTleLinks links)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kBegin, [this] { OnBeginSearch(); });
  AddCommandHandler(kDefaults, [this] { OnDefaults(); });
  AddCommandHandler(kCopy, [this] { CopyToPropagator(); });
  AddMessageHandler(kMsgInitialTleResult, [this](platform::Message& m) -> platform::LRESULT {
    if (m.data) OnSearchResult(*std::static_pointer_cast<InitialTleResult>(m.data));
    return 0;
  });
  AddMessageHandler(kMsgInitialTleCompleted, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == search_) OnSearchCompleted();
    return 0;
  });
}

CInitialTLEDlg::~CInitialTLEDlg() {
  StopSweep();
}

void CInitialTLEDlg::StopSweep() {
  abort_ = true;
  // The sweep sends its results to this window: serve them until it ends.
  platform::WaitUntil([this] { return !running_; });
  if (thread_.joinable()) thread_.join();
}

void CInitialTLEDlg::OnDestroy() {
  StopSweep();
  CResizingDialog::OnDestroy();
}

void CInitialTLEDlg::DoDataExchange() {
  BindControl(kLog, log_);
}

bool CInitialTLEDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  InitialTleSettings::Load(settings_);
  ShowSettings();
  AddControl(kLog, kStretch, kStretch, true);
  Log("Ready.", true);
  return true;
}

void CInitialTLEDlg::Log(std::string_view text, bool timestamped) {
  log_.AppendLogLine(text, timestamped);
}

void CInitialTLEDlg::ShowSettings() {
  SetDlgItemText(kMin, PrintfText("%.3f", settings_.minRange));
  SetDlgItemText(kMax, PrintfText("%.3f", settings_.maxRange));
  SetDlgItemText(kStep, PrintfText("%.3f", settings_.step));
}

void CInitialTLEDlg::ReadAndSaveSettings() {
  settings_.minRange = NumberOf(GetDlgItemText(kMin));
  settings_.maxRange = NumberOf(GetDlgItemText(kMax));
  settings_.step = NumberOf(GetDlgItemText(kStep));
  InitialTleSettings::Save(settings_);
}

void CInitialTLEDlg::OnDefaults() {
  settings_ = InitialTleSettings{};
  ShowSettings();
}

void CInitialTLEDlg::OnBeginSearch() {
  if (running_) {
    abort_ = true;
    return;
  }
  IodReportSource* report = links_.reportWindow ? links_.reportWindow() : nullptr;
  if (!report) return;
  if (thread_.joinable()) thread_.join();
  ReadAndSaveSettings();
  if (links_.newGraph) links_.newGraph();
  bestRmse_ = -1.0;
  bestLine1_ = bestLine2_ = "???";
  abort_ = false;
  ++search_;
  Log("Beginning search...", true);
  Log("RMSE, Range, Ecc, RevsDay", false);
  SetDlgItemText(kBegin, "Abort");
  // The pair and the observations are taken here, before the user can change the report.
  std::optional<InitialTleSweepInput> input =
      PrepareInitialTleSweep(*report, [this](std::string_view text) {
        if (links_.mainLog) links_.mainLog(text);
      });
  if (!input) {
    OnSearchCompleted();
    return;
  }
  running_ = true;
  StartSweep(std::move(*input));
}

void CInitialTLEDlg::StartSweep(InitialTleSweepInput input) {
  thread_ = std::thread([this, input = std::move(input), settings = settings_,
                         window = GetSafeHwnd(), search = search_] {
    Sink sink(window, abort_);
    RunInitialTleRangeSweep(input, sink, settings.minRange, settings.maxRange, settings.step,
                            links_.solve);
    running_ = false;
    platform::PostMessage(window, platform::MakeMessage(kMsgInitialTleCompleted, search));
  });
}

void CInitialTLEDlg::OnSearchResult(const InitialTleResult& r) {
  Log(PrintfText("%.7f, %.3f, %.7f, %.7f", r.rmse, r.range, r.eccentricity, r.revsPerDay), false);
  if (bestRmse_ < 0 || r.rmse < bestRmse_) {
    bestRmse_ = r.rmse;
    bestLine1_ = r.line1;
    bestLine2_ = r.line2;
  }
  if (r.rmse >= 0 && r.rmse < kPlottedRmseLimit) PlotResult(r);
}

void CInitialTLEDlg::PlotResult(const InitialTleResult& r) {
  CGraphMultiRangeDlg* graph = links_.graph ? links_.graph() : nullptr;
  if (!graph) return;
  CViewMultiRange& view = graph->View();
  view.AddResult(r.range, r.rmse, r.eccentricity, r.revsPerDay, r.line1, r.line2);
  CAxisRangeCtrl& vertical = graph->VerticalRange();
  const bool vInverted = vertical.isInverted;
  vertical.range.minValue = vertical.range.lowValue = vInverted ? -kPlottedRmseLimit : 0.0;
  vertical.range.maxValue = vertical.range.highValue = vInverted ? -0.0 : kPlottedRmseLimit;
  CAxisRangeCtrl& horizontal = graph->HorizontalRange();
  const double xMax = view.Data().xMax;
  if (horizontal.isInverted)
    horizontal.range.minValue = horizontal.range.lowValue = -xMax;
  else
    horizontal.range.maxValue = horizontal.range.highValue = xMax;
  graph->RedrawGraph();
}

void CInitialTLEDlg::OnSearchCompleted() {
  if (CGraphMultiRangeDlg* graph = links_.graph ? links_.graph() : nullptr) {
    graph->ApplyFirstAxisRange();
    graph->ApplySecondAxisRange();
    graph->RedrawGraph();
  }
  SetDlgItemText(kBegin, "Begin Search");
  Log("Search completed.", true);
  Log(PrintfText("Best RMSE=[%.7f]", bestRmse_), false);
  Log(bestLine1_, false);
  Log(bestLine2_, false);
  if (CWnd* copy = GetDlgItem(kCopy)) copy->EnableWindow(bestRmse_ >= 0);
}

void CInitialTLEDlg::CopyToPropagator() {
  if (bestRmse_ < 0) return;
  TlePropagatorPort* propagator = links_.openPropagator ? links_.openPropagator() : nullptr;
  if (!propagator) return;
  const SatEntry entry = MakeTleOnlyEntry("0 RSDC_TLE", bestLine1_, bestLine2_);
  propagator->AddTLE(&entry);
}
