#pragma once
// Run mode 17 on the main dialog's frames.

class CSkyloomDlg;

// The run thread's part: the debayer, then the run's end; a failed run ends as aborted.
void RunDebayerMode(CSkyloomDlg& main);
