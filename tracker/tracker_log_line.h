#pragma once
// A line of the tracker for the progress log, and in an automatic run for the terminal as well.

#include <string>

class CSkyloomDlg;

void LogTrackerLine(const CSkyloomDlg& main, bool onTerminal, std::string line);
