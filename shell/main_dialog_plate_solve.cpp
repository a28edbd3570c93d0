/*
 * Builds the dialog's plate-solve state on the first request and returns that same object
 * afterwards; the free function only forwards to the method.
 */
#include "shell/main_dialog_plate_solve.h"

#include "astrometry/plate_solve_state.h"
#include "shell/skyloom_dlg.h"

PlateSolveState& CSkyloomDlg::EnsurePlateSolveState() {
  if (!plateSolveState)
    plateSolveState = std::make_unique<PlateSolveState>(this, this, this, &SkyBackground());
  return *plateSolveState;
}

namespace shell {

PlateSolveState& EnsurePlateSolveState(CSkyloomDlg& main) {
  return main.EnsurePlateSolveState();
}

}  // namespace shell
