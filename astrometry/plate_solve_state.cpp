#include "astrometry/plate_solve_state.h"

#include "platform/messages.h"
#include "shell/skyloom_dlg.h"

PlateSolveState::~PlateSolveState() {
  if (runThread.joinable()) runThread.join();
}

void PlateSolveState::StopRun() {
  abortRequested = true;
  platform::WaitUntil([this] { return !threadRunning.load(); });
  if (runThread.joinable()) runThread.join();
}

bool PlateSolveState::IsAbortRequested() const {
  return (expressModeAborted && expressModeAborted()) || abortRequested.load();
}

PlateSolveState& CSkyloomDlg::EnsurePlateSolveState() {
  if (!plateSolveState) plateSolveState = std::make_unique<PlateSolveState>(this);
  return *plateSolveState;
}

void SendPlateSolveRunFinished(const CSkyloomDlg& main) {
  platform::SendMessage(main.GetSafeHwnd(),
                        platform::MakeMessage(MSG_PLATE_SOLVE_LOG, kPlateSolveRunFinished, 0));
}

void SendClosePlateSolveProgress(const CSkyloomDlg& main) {
  platform::SendMessage(main.GetSafeHwnd(),
                        platform::MakeMessage(MSG_PLATE_SOLVE_LOG, kPlateSolveCloseProgress, 0));
}
