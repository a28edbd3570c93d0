#include "foundation/ui/progress_eval_thresholds_dlg.h"

#include <string>

#include "platform/messages.h"
#include "shell/skyloom_dlg.h"
#include "tracker/eval_thresholds_grid.h"

namespace {

constexpr int kTemplate = 560;
constexpr int kProgress = 1010;
constexpr int kText = 1011;
constexpr int kAbortButton = 1396;

}  // namespace

CProgressEvalThresholdsDlg::CProgressEvalThresholdsDlg(platform::ui::CWnd* parent,
                                                       std::function<void()> abortRun)
    : CMyDialog(kPlacementVersion, kTemplate, parent), abortRun_(std::move(abortRun)) {
  AddCommandHandler(kAbortButton, [this] { OnAbort(); });
}

void CProgressEvalThresholdsDlg::DoDataExchange() {
  BindControl(kProgress, progress_);
}

bool CProgressEvalThresholdsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  progress_.SetRange32(0, 100);
  progress_.SetPos(0);
  return true;
}

void CProgressEvalThresholdsDlg::ShowStep(int stepsDone, int stepsTotal) {
  if (cancelled_) return;
  const double percent = ThresholdStepPercent(stepsDone, stepsTotal);
  const std::string text = ThresholdStepText(stepsDone, stepsTotal);
  platform::RunOnMainThread([&] {
    SetDlgItemText(kText, text);
    progress_.SetPos(static_cast<int>(percent));
  });
}

void CProgressEvalThresholdsDlg::OnAbort() {
  if (!abortRun_) return;
  cancelled_ = true;
  abortRun_();
  if (CSkyloomDlg* main = GetMainDialog()) main->RequestAbortFromWindow();
  SetDlgItemText(kText, "Aborting...");
}
