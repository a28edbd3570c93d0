// The steps of the express chain. HandlePlateSolve runs on the step thread: it only sends and
// posts messages; whatever needs the main thread goes there with a blocking send.

#include <cstdio>
#include <utility>

#include "astrometry/plate_solve_state.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/wcs_loader.h"
#include "imagemodel/wcs_solution.h"
#include "review/ui/express_mode_dlg.h"
#include "shell/runs/plate_solve_run.h"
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
constexpr unsigned kMsgStartOperation = platform::WM_APP + 0x3F13;  // wParam: kOperations index

constexpr platform::WPARAM kAutoRunCompleteStage = 10;
constexpr std::string_view kPlateSolveSuffix = "_p";

// A step's run, started by a message to the main window; it reports back with 32812.
struct StepOperation {
  std::string_view startText;
  std::string_view name;
  unsigned message;
  bool built;  // false: this program has no run for it yet
};
enum Operation { kReduction, kDebayer, kAlignment, kDrizzle, kEvaluation, kInjection, kShuffle };
constexpr StepOperation kOperations[] = {
    {"Applying reduction...", "reduction", 32853, true},
    {"Applying debayer...", "debayer", 32852, true},
    {"Performing alignment...", "alignment", 32854, true},
    {"Applying drizzle...", "drizzle", 32859, true},
    {"", "image evaluation", 32832, true},
    {"Injecting test targets...", "test target injection", 32855, true},
    {"Shuffling image timestamps...", "image shuffle", 32856, true},
};
constexpr platform::LPARAM kEvaluationStart = 2;

std::string StoppedText(std::string_view name, std::string_view why) {
  return "Express mode stopped: " + std::string(name) + " " + std::string(why);
}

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
      return StartOperation(kReduction, (s.calibrate ? 1 : 0) | (s.resize ? 2 : 0));
    case 2:
      if (!s.debayer) return Skip("Skipping debayer...");
      return StartOperation(kDebayer);
    case 3:
    case 4:
      return Next();
    case 5:
      Send("Continuing image subset...");
      return Next();
    case 6:
      if (!s.plateSolve) return Skip("Skipping plate solve...");
      Send("Performing plate solve...");
      platform::SendMessage(GetSafeHwnd(), platform::MakeMessage(kMsgStartPlateSolve));
      return;
    case 7:
      if (!s.align) return Skip("Skipping alignment...");
      return StartOperation(kAlignment);
    case 8:
      if (!s.drizzle) return Skip("Skipping drizzle...");
      return StartOperation(kDrizzle);
    case 9:
      return HandleStepEvalImages();
    case 10:
      return CheckTolerance();
    case 11:
      if (!s.injectTestTargets) return Skip("Skipping test target injection...");
      return StartOperation(kInjection);
    case 12:
      if (!s.shuffle) return Skip("Skipping image shuffle routine...");
      return StartOperation(kShuffle);
    default:
      return;
  }
}

void CExpressModeDlg::StartOperation(int operation, platform::LPARAM parameter) {
  const std::string_view text = kOperations[operation].startText;
  if (!text.empty()) Send(text);
  platform::SendMessage(GetSafeHwnd(),
                        platform::MakeMessage(kMsgStartOperation,
                                              static_cast<platform::WPARAM>(operation), parameter));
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
  StartOperation(kEvaluation, kEvaluationStart);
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

std::string CExpressModeDlg::StartRun(int operation, platform::LPARAM parameter) {
  const StepOperation& op = kOperations[operation];
  if (!op.built) return StoppedText(op.name, "is not available in this build");
  if (!main_.imageSet || main_.imageSet->RunEntries().empty())
    return StoppedText(op.name, "has no images to work on");
  if (main_.runThread.Busy()) return StoppedText(op.name, "could not start: a run is in progress");
  // The start shows in the run thread: the ended thread of an earlier run goes first.
  main_.runThread.Join();
  operation_ = operation;
  platform::SendMessage(
      main_.GetSafeHwnd(),
      platform::MakeMessage(op.message, static_cast<platform::WPARAM>(parameter)));
  if (!main_.runThread.Started()) return StoppedText(op.name, "could not start");
  return {};
}

bool CExpressModeDlg::StartPlateSolve() {
  PlateSolveState& state = main_.EnsurePlateSolveState();
  if (!state.Start(nullptr)) return false;
  // The chain never writes into its images: the solved copies go to a folder of its own.
  state.solutionFolder = MakeOutputFolderPath(FirstImageFolder(), kPlateSolveSuffix);
  plateSolveStarted_ = true;
  StartPlateSolveThread(state);
  return true;
}

bool CExpressModeDlg::StopsAfterPlateSolve() {
  if (!std::exchange(plateSolveStarted_, false)) return false;
  const PlateSolveState* state = main_.plateSolveState.get();
  // Interactively the chain goes on without a solution.
  if (!AutoRunActive() || !state || state->solved) return false;
  std::string text = StoppedText("plate solve", "failed.");
  if (!state->failureReason.empty()) text += " Reason: " + state->failureReason;
  FailChain(text);
  return true;
}

std::optional<platform::LRESULT> CExpressModeDlg::OnChainMessage(Message& m) {
  switch (m.id) {
    case kMsgStartOperation:
      if (const std::string failure = StartRun(static_cast<int>(m.wParam), m.lParam);
          !failure.empty())
        FailChain(failure);
      return 0;
    case kMsgStartPlateSolve:
      if (!StartPlateSolve()) FailChain("HandlePlateSolve: PrepareForSolving(...) failed");
      return 0;
    case kMsgStopChain:
      ReturnToIdle();
      // The automatic run completes without the tracker.
      if (m.wParam == 1 && AutoRunActive()) PostToAutoRun(kAutoRunCompleteStage);
      return 0;
    case kMsgEvalFailed:
      main_.ShowInfo(m.text.value_or(std::string()));
      FailChain("Image evaluation aborted.");
      return 0;
    default:
      return std::nullopt;
  }
}

void CExpressModeDlg::FailOperation() {
  const std::string_view name = operation_ >= 0 ? kOperations[operation_].name : "the step";
  FailChain(StoppedText(name, "failed"));
}

void CExpressModeDlg::FailChain(std::string_view reason) {
  Send(reason);
  ReturnToIdle();
  if (!AutoRunActive()) return;
  // A command-line run: the reason goes where a calling script sees it, and the program ends.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(reason.size()), reason.data());
  std::fflush(stderr);
  main_.WriteAutoRunLog(reason);
  if (CSkyloomWnd* window = SkyloomWndOf(&main_)) window->EndCommandLineJob(1);
}
