#include "shell/runs/image_subset_run.h"

#include <system_error>

#include "foundation/run_messages.h"
#include "improc/express_mode_port.h"
#include "improc/progress_log.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kLogKindPlain = 0;
constexpr int kLogKindProgress = 32;
constexpr unsigned kMsgRefreshImageManager = 32857;
// The instances of divided subsets go on at the express chain's subset step: 101 from an
// automatic run, 201 from an interactive express run.
constexpr int kAutoRunSubsetMode = 101;
constexpr int kExpressSubsetMode = 201;

int AtLeastOne(std::int32_t value) {
  return std::max<std::int32_t>(1, value);
}

std::filesystem::path ThisProgram() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

// The express chain's stop flag: set when its run is cancelled.
bool StopRequested(const CSkyloomDlg& main) {
  return main.ExpressChainInStep() && main.expressMode->AbortRequested();
}

// After the instances ran or while the express chain goes on.
void FinishSubsets(CSkyloomDlg& main, const SubsetProcessor& record, bool finish) {
  const bool chain = main.ExpressChainInStep();
  const bool divided = record.horizontalDivisions > 1 || record.verticalDivisions > 1;
  if (!chain || (!divided && !main.autoRunActive)) {
    // An interactive chain hears of the resized folder from the run's completion.
    if (finish) main.FinishRun();
    return;
  }
  if (!divided) {
    main.PostExpressStep(1, record.outputFolder);
    return;
  }
  // A cancelled chain starts no searches on tiles that were only partly written.
  if (StopRequested(main)) {
    main.PostExpressStep(0);
    return;
  }
  SendProgressLog(main, "Creating separate instances to operate on divided image subsets...",
                  kLogKindProgress);
  StartSubsetInstances(main, record, ThisProgram());
  platform::PostMessage(main.GetSafeHwnd(), platform::MakeMessage(MSG_RESET_RUN, 1));
}

}  // namespace

void RunImageSubsets(CSkyloomDlg& main, SubsetProcessor& record, std::set<std::string>* folders,
                     bool finish) {
  if (StopRequested(main)) {
    main.runAborted = true;
    main.PostExpressStep(0);
    return;
  }
  // The run's end must not report success after a failure.
  if (!WriteImageSubsets(main, main, record, folders, [&main] { return StopRequested(main); }))
    main.runAborted = true;
  FinishSubsets(main, record, finish);
}

void StartSubsetInstances(CSkyloomDlg& main, const SubsetProcessor& record,
                          const std::filesystem::path& program) {
  platform::SendMessage(main.GetSafeHwnd(), platform::MakeMessage(MSG_RESET_RUN));
  platform::SendMessage(main.GetSafeHwnd(), platform::MakeMessage(kMsgRefreshImageManager));
  const int mode = main.autoRunActive ? kAutoRunSubsetMode : kExpressSubsetMode;
  for (int i = 0; i < AtLeastOne(record.verticalDivisions); ++i) {
    for (int j = 0; j < AtLeastOne(record.horizontalDivisions); ++j) {
      const std::string args[] = {std::to_string(mode), SubsetTileFolder(record, j, i)};
      const platform::ProcessResult result = platform::RunProcess(program, args);
      if (!result.started) {
        SendProgressLog(main, "Unable to start '" + program.string() + "': " + result.error,
                        kLogKindPlain);
        return;
      }
    }
  }
  if (main.autoRunActive) {
    // The window ends the program when the run finishes.
    main.exitCode = 0;
    main.FinishRun();
    return;
  }
  SendProgressLog(main, "Separate instances have started; this instance is now finished.",
                  kLogKindPlain);
}
