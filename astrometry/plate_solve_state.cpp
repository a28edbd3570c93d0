#include "astrometry/plate_solve_state.h"

#include "foundation/run_messages.h"
#include "foundation/run_status_port.h"
#include "platform/messages.h"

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

void SendPlateSolveRunFinished(const RunStatusPort& status) {
  platform::SendMessage(status.GetSafeHwnd(),
                        platform::MakeMessage(MSG_PLATE_SOLVE_LOG, kPlateSolveRunFinished, 0));
}

void SendClosePlateSolveProgress(const RunStatusPort& status) {
  platform::SendMessage(status.GetSafeHwnd(),
                        platform::MakeMessage(MSG_PLATE_SOLVE_LOG, kPlateSolveCloseProgress, 0));
}
