#pragma once
// The main dialog's one plate-solve run, for the plate-solve engines.

class CSkyloomDlg;
struct PlateSolveState;

namespace shell {

// Made on first use, then kept for the program's life.
PlateSolveState& EnsurePlateSolveState(CSkyloomDlg& main);

}  // namespace shell
