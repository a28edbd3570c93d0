// The main window's part of the object linker: "Identify Linkages" and command-line mode 14.
#include <cstdio>

#include "orbits/ui/obs_linker_dlg.h"
#include "shell/command_line.h"
#include "shell/runs/obs_linker_cmd_line.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr int kIdentifyLinkagesCommand = 33048;
constexpr const char* kCaption = "HandleCmdLine_ObsLinker";

}  // namespace

void CSkyloomWnd::RegisterLinkerCommands() {
  AddCommandHandler(kIdentifyLinkagesCommand, [this] { OnIdentifyLinkages(); });
}

CObsLinkerDlg* CSkyloomWnd::ObsLinker() const {
  return obsLinker_ && obsLinker_->IsWindow() ? obsLinker_.get() : nullptr;
}

// Returns the open window if there is one, so a linker that is at work is never replaced by this
// call. Otherwise the results callback is set before creation, and a failed creation empties the
// member again.
CObsLinkerDlg* CSkyloomWnd::OpenObsLinker() {
  if (CObsLinkerDlg* open = ObsLinker()) return open;
  obsLinker_ = std::make_unique<CObsLinkerDlg>(this);
  obsLinker_->showResults = [this](std::vector<RankedLink> rows) {
    // A showLinkResults function, when set, takes the place of the results window. In both cases
    // the returned links go back to the linker, so a replacement must return the ones to treat as
    // shown.
    return showLinkResults ? showLinkResults(std::move(rows)) : ShowLinkResults(std::move(rows));
  };
  if (!obsLinker_->Create()) {
    obsLinker_.reset();
    return nullptr;
  }
  obsLinker_->ShowWindow(SW_SHOW);
  return obsLinker_.get();
}

void CSkyloomWnd::OnIdentifyLinkages() {
  if (CObsLinkerDlg* open = ObsLinker()) {
    // The box only informs the user. The window is placed and shown afterwards whether or not it
    // is busy.
    if (open->Busy())
      platform::MessageBox(GetSafeHwnd(), "Processing in progress -- please wait", "Error");
    PlaceToolWindow(open, 0, 0, 0, false);
    open->ShowWindow(SW_SHOW);
    return;
  }
  if (!OpenObsLinker())
    platform::MessageBox(GetSafeHwnd(), "Unable to instantiate obs linker dialog", "Error");
}

// Parses the arguments before any window is opened, then sets up the linker and starts it. A
// returned text is a failure to parse, open or start; how the run itself ends is reported by the
// completion callback.
std::optional<std::string> CSkyloomWnd::HandleCmdLine_ObsLinker() {
  ObsLinkerCmdLine& record = obsLinkerCmdLine_;
  record = ObsLinkerCmdLine{};
  if (auto error = ReadObsLinkerCmdLine(main_.GetCommandLine(), record)) return error;
  record.commandLineMode = true;
  CObsLinkerDlg* linker = OpenObsLinker();
  if (!linker) return std::string("Unable to instantiate obs linker dialog");
  linker->SetTimeout(record.timeoutSeconds);
  linker->SelectThreadCount(record.threadCount);
  // Both sets are filled before Start, and the completion callback is installed before it too, so
  // the run can't end without a handler.
  for (const auto& folder : record.setA) linker->AddFolder(CObsLinkerDlg::kSetA, folder);
  for (const auto& folder : record.setB) linker->AddFolder(CObsLinkerDlg::kSetB, folder);
  // Nobody waits at the screen: the run ends the process, with the pairs it computed or the
  // reason it failed.
  linker->SetCommandLineRun(record.outputFile, [this](int code, const std::string& reason) {
    // A nonzero code ends in CommandLineFailure with that code as it came. With zero, the reason
    // is the closing message: it goes to standard error and the run log before the program ends
    // with 0.
    if (code != 0) return CommandLineFailure(kCaption, reason, code);
    std::fprintf(stderr, "%s: %s\n", kCaption, reason.c_str());
    std::fflush(stderr);
    main_.WriteAutoRunLog(std::string(kCaption) + ": " + reason);
    EndProgram(0);
  });
  return linker->Start();
}
