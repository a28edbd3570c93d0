#include "satellites/ui/fit_tle_evaluate_dlg.h"

#include "satellites/tle_fit_commands.h"

using namespace platform::ui;

CFitTLEEvaluateDlg::CFitTLEEvaluateDlg(CWnd* parent, std::function<IodReportSource*()> reportWindow)
    : CResizingDialog(kPlacementVersion, kTemplate, parent),
      reportWindow_(std::move(reportWindow)) {
  AddCommandHandler(kStart, [this] { Evaluate(false); });
  AddCommandHandler(kFindTimeOffset, [this] { Evaluate(true); });
  AddCommandHandler(kReset, [this] { output_.SetWindowText(""); });
  AddCommandHandler(kCancel, [this] { DestroyWindow(); });
  AddMessageHandler(kMsgFitTleLogLine, [this](platform::Message& m) -> platform::LRESULT {
    if (m.text) Log(*m.text, m.wParam == 0);
    return 0;
  });
}

void CFitTLEEvaluateDlg::DoDataExchange() {
  BindControl(kInput, input_);
  BindControl(kOutput, output_);
}

bool CFitTLEEvaluateDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kInput, kStretch, kKeep, true);
  AddControl(kOutput, kStretch, kStretch, true);
  AddControl(kFindTimeOffset, kKeep, kMove, false);
  for (int id : {kReset, kCancel, kStart}) AddControl(id, kMove, kMove, false);
  Log("Ready.", true);
  return true;
}

void CFitTLEEvaluateDlg::Log(std::string_view text, bool timestamped) {
  output_.AppendLogLine(text, timestamped);
}

void CFitTLEEvaluateDlg::Evaluate(bool findTimeOffset) {
  const TleCommandLog log = [this](std::string_view text, bool timestamped) {
    Log(text, timestamped);
  };
  IodReportSource* report = reportWindow_ ? reportWindow_() : nullptr;
  std::optional<TleFitCommandInput> input =
      PrepareTleFitCommand(report, input_.GetWindowText(), log);
  if (!input) return;
  SortByFileIndex(input->observations);
  EvaluateObservations(input->satellite, input->observations, findTimeOffset, log);
}
