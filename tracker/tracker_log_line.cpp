#include "tracker/tracker_log_line.h"

#include <cstdio>

#include "improc/progress_log.h"

void LogTrackerLine(const RunStatusPort& status, bool onTerminal, std::string line) {
  if (onTerminal) {
    std::printf("Auto Run: %s\n", line.c_str());
    std::fflush(stdout);
  }
  PostProgressLog(status, std::move(line));
}
