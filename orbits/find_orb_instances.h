#pragma once
// Parallel runs of the orbit program for the precise known-object positions: one process per
// sandbox (100 upward), each watched by a thread of its own, the waiting thread only polling.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "orbits/find_orb_run.h"

enum class FindOrbInstanceOutcome { kSucceeded, kFailed, kTimedOut, kCancelled };

struct FindOrbInstanceJob {
  std::string executable;  // its file name is started inside the sandbox
  int limitMs = kFindOrbPositionsLimitMs;
  int instanceCount = 1;
  int index = 0;
};

using CancelPoll = std::function<bool()>;
using PositionStatus = std::function<void(std::string_view text, int percent)>;

// Runs "zobs.txt 105" in sandbox 100 + index, polling every 100 ms; a cancel or an overrun
// kills it. A failure is followed by a pause of 400 ms.
FindOrbInstanceOutcome RunFindOrbInstance(const FindOrbInstanceJob& job, const CancelPoll& cancel);

// All instances at once; the ended count is shown every 100 ms. One outcome per instance.
std::vector<FindOrbInstanceOutcome> RunFindOrbInstances(std::string_view executable, int count,
                                                        int limitMs, const CancelPoll& cancel,
                                                        const PositionStatus& status);

// The legacy executable of the settings. False, after a box, without one.
bool GetFindOrbExecutablePath(std::string& path);
