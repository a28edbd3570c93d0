#include "satellites/ui/fit_tle_refine_dlg.h"

#include "satellites/sat_entry.h"
#include "satellites/tle_fit_commands.h"
#include "satellites/ui/fit_tle_evaluate_dlg.h"

using namespace platform::ui;

CFitTLERefineDlg::CFitTLERefineDlg(CWnd* parent, FitTleRefineLinks links)
    : CResizingDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kStart, [this] {
    EnableCopy(false);
    Refine();
  });
  AddCommandHandler(kReset, [this] {
    EnableCopy(false);
    output_.SetWindowText("");
  });
  AddCommandHandler(kCopy, [this] { CopyToPropagator(); });
  AddCommandHandler(kCancel, [this] { DestroyWindow(); });
  AddMessageHandler(kMsgFitTleLogLine, [this](platform::Message& m) -> platform::LRESULT {
    if (m.text) Log(*m.text, true);
    return 0;
  });
}

void CFitTLERefineDlg::DoDataExchange() {
  BindControl(kInput, input_);
  BindControl(kOutput, output_);
}

bool CFitTLERefineDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kInput, kStretch, kKeep, true);
  AddControl(kOutput, kStretch, kStretch, true);
  AddControl(kCopy, kKeep, kMove, false);
  for (int id : {kReset, kCancel, kStart}) AddControl(id, kMove, kMove, false);
  Log("Ready.", true);
  return true;
}

void CFitTLERefineDlg::Log(std::string_view text, bool timestamped) {
  output_.AppendLogLine(text, timestamped);
}

void CFitTLERefineDlg::EnableCopy(bool enable) {
  if (CWnd* copy = GetDlgItem(kCopy)) copy->EnableWindow(enable);
}

void CFitTLERefineDlg::Refine() {
  line1_.clear();
  line2_.clear();
  EnableCopy(false);
  const TleCommandLog log = [this](std::string_view text, bool timestamped) {
    Log(text, timestamped);
  };
  IodReportSource* report = links_.reportWindow ? links_.reportWindow() : nullptr;
  std::optional<TleFitCommandInput> input =
      PrepareTleFitCommand(report, input_.GetWindowText(), log);
  if (!input) return;
  const std::optional<RefinedTle> refined = RefineTle(std::move(*input), log);
  if (!refined) return;
  Log("---- Refined TLE ----", false);
  Log(refined->line1, false);
  Log(refined->line2, false);
  line1_ = refined->line1;
  line2_ = refined->line2;
  EnableCopy(true);
}

void CFitTLERefineDlg::CopyToPropagator() {
  if (line1_.empty()) return;
  TlePropagatorPort* propagator = links_.openPropagator ? links_.openPropagator() : nullptr;
  if (!propagator) return;
  const SatEntry entry = MakeTleOnlyEntry("0 REFINED_TLE", line1_, line2_);
  propagator->AddTLE(&entry);
}
