#pragma once
// Run mode 18 of command-line mode 13: the SOHO comet search over the main dialog's frames.

class CSkyloomDlg;

// The search, its lines appended, the program ended with code 0; with code 1 and the reason on
// standard error when the lines could not be written.
void RunSohoSearchMode(CSkyloomDlg& main);
