// The steps of the express chain. HandlePlateSolve runs on the step thread: it only sends and
// posts messages; whatever needs the main thread goes there with a blocking send.

#include "astrometry/plate_solve_run.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/wcs_loader.h"
#include "astrometry/wcs_solution.h"
#include "review/ui/express_mode_dlg.h"
#include "shell/image_set_port.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "tracker/eval_images_settings.h"

using platform::Message;

namespace {

// Main-thread work of the step thread, outside the program's message range.
constexpr unsigned kMsgStartPlateSolve = platform::WM_APP + 0x3F10;
constexpr unsigned kMsgStopChain = platform::WM_APP + 0x3F11;
constexpr unsigned kMsgEvalFailed = platform::WM_APP + 0x3F12;

constexpr unsigned kMsgStartReduction = 32853, kMsgStartDebayer = 32852, kMsgStartAlignment = 32854,
                   kMsgStartDrizzle = 32859, kMsgStartEvaluation = 32832,
                   kMsgStartInjection = 32855, kMsgStartShuffle = 32856;
constexpr platform::WPARAM kAutoRunCompleteStage = 10;

}  // namespace

void CExpressModeDlg::HandlePlateSolve() {
  const ExpressModeSettings& s = stepSettings_;
  switch (step_.load()) {
    case 0:
      Send("Beginning Express mode...");
      evaluationStarted_ = false;
      return Next();
    case 1:
      if (!s.calibrate && !s.resize) return Skip("Skipping reduction...");
      return StartOperation("Applying reduction...", kMsgStartReduction,
                            (s.calibrate ? 1 : 0) | (s.resize ? 2 : 0));
    case 2:
      if (!s.debayer) return Skip("Skipping debayer...");
      return StartOperation("Applying debayer...", kMsgStartDebayer);
    case 3:
    case 4:
      return Next();
    case 5:
      Send("Continuing image subset...");
      return Next();
    case 6:
      if (!s.plateSolve) return Skip("Skipping plate solve...");
      Send("Performing plate solve...");
      if (platform::SendMessage(GetSafeHwnd(), platform::MakeMessage(kMsgStartPlateSolve)) == 0) {
        Send("HandlePlateSolve: PrepareForSolving(...) failed");
        StopChain();
      }
      return;
    case 7:
      if (!s.align) return Skip("Skipping alignment...");
      return StartOperation("Performing alignment...", kMsgStartAlignment);
    case 8:
      if (!s.drizzle) return Skip("Skipping drizzle...");
      return StartOperation("Applying drizzle...", kMsgStartDrizzle);
    case 9:
      return HandleStepEvalImages();
    case 10:
      return CheckTolerance();
    case 11:
      if (!s.injectTestTargets) return Skip("Skipping test target injection...");
      return StartOperation("Injecting test targets...", kMsgStartInjection);
    case 12:
      if (!s.shuffle) return Skip("Skipping image shuffle routine...");
      return StartOperation("Shuffling image timestamps...", kMsgStartShuffle);
    default:
      return;
  }
}

void CExpressModeDlg::StartOperation(std::string_view text, unsigned message,
                                     platform::WPARAM wParam) {
  Send(text);
  platform::PostMessage(main_.GetSafeHwnd(), platform::MakeMessage(message, wParam));
}

void CExpressModeDlg::Skip(std::string_view text) {
  Send(text);
  Next();
}

void CExpressModeDlg::StopChain(bool runCompletes) {
  platform::PostMessage(GetSafeHwnd(), platform::MakeMessage(kMsgStopChain, runCompletes ? 1 : 0));
}

void CExpressModeDlg::HandleStepEvalImages() {
  if (!stepSettings_.evalImages) {
    evaluationStarted_ = false;
    return Skip("Skipping image evaluation...");
  }
  Send("Performing image evaluation...");
  const std::vector<RunImageEntry> entries =
      main_.imageSet ? main_.imageSet->RunEntries() : std::vector<RunImageEntry>{};
  const char* failure = nullptr;
  WCSSolution solution;
  if (entries.empty())
    failure = "HandleStepEvalImages: GetImageFilename(...) [FAILED]";
  else if (!LoadWCSFromFITS(solution, entries.front().path))
    failure = "HandleStepEvalImages: First image lacks WCS information [ERROR]";
  if (failure) {
    platform::SendMessage(GetSafeHwnd(), platform::MakeTextMessage(kMsgEvalFailed, failure));
    return;
  }
  evaluationStarted_ = true;
  platform::PostMessage(main_.GetSafeHwnd(), platform::MakeMessage(kMsgStartEvaluation, 2));
}

void CExpressModeDlg::CheckTolerance() {
  const std::optional<EvalImagesVerdicts> verdicts = main_.evalVerdicts;
  if (!evaluationStarted_ || !verdicts) return Next();
  evaluationStarted_ = false;
  const EvalImagesSettings e = LoadEvalImagesSettings();
  if (verdicts->platePassed && verdicts->matchPassed && verdicts->shiftPassed) {
    Send("[  OK  ] Dataset is within tolerance.");
    return Next();
  }
  Send("[FAILED] Dataset is outside tolerance.");
  const bool stop = (!verdicts->platePassed && e.Abort_PS) ||
                    (!verdicts->matchPassed && e.Abort_SM) ||
                    (!verdicts->shiftPassed && e.Abort_IS);
  if (e.Allow_Abort && stop) {
    Send("Processing aborted due to evaluation result.");
    StopChain(true);
    return;
  }
  Send("Continuing to next step...");
  Next();
}

// ---- the main thread's part ----

bool CExpressModeDlg::StartPlateSolve() {
  PlateSolveState& state = main_.EnsurePlateSolveState();
  if (!state.Start(nullptr)) return false;
  StartPlateSolveThread(state);
  return true;
}

std::optional<platform::LRESULT> CExpressModeDlg::OnChainMessage(Message& m) {
  switch (m.id) {
    case kMsgStartPlateSolve:
      return StartPlateSolve() ? 1 : 0;
    case kMsgStopChain:
      ReturnToIdle();
      // The automatic run completes without the tracker.
      if (m.wParam == 1 && AutoRunActive()) PostToAutoRun(kAutoRunCompleteStage);
      return 0;
    case kMsgEvalFailed:
      main_.ShowInfo(m.text.value_or(std::string()));
      if (AutoRunActive()) {
        if (CSkyloomWnd* window = SkyloomWndOf(&main_)) window->EndCommandLineJob(1);
      } else {
        Send("Image evaluation aborted.");
        ReturnToIdle();
      }
      return 0;
    default:
      return std::nullopt;
  }
}
