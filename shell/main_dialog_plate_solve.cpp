#include "shell/main_dialog_plate_solve.h"

#include "shell/skyloom_dlg.h"

namespace shell {

PlateSolveState& EnsurePlateSolveState(CSkyloomDlg& main) {
  return main.EnsurePlateSolveState();
}

}  // namespace shell
