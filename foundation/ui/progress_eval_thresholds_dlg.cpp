#include "foundation/ui/progress_eval_thresholds_dlg.h"

#include <cstdio>
#include <string>

#include "platform/messages.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kTemplate = 560;
constexpr int kProgress = 1010;
constexpr int kText = 1011;
constexpr int kAbortButton = 1396;

std::string StepText(int done, int total, double percent) {
  char text[128];
  std::snprintf(text, sizeof text, "Processing [%i/%i]... %.1f%% complete", done, total, percent);
  return text;
}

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
  double percent = stepsTotal > 0 ? 100.0 * stepsDone / stepsTotal : 0.0;
  std::string text = StepText(stepsDone, stepsTotal, percent);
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
