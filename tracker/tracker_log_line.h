#pragma once
// A line of the tracker for the progress log, and in an automatic run for the terminal as well.

#include <string>

#include "foundation/run_status_port.h"

void LogTrackerLine(const RunStatusPort& status, bool onTerminal, std::string line);
