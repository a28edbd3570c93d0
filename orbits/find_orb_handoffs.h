#pragma once
// Small hand-offs to the outside orbit program: the observation copy "zobs.txt" in its folder,
// the interactive view of a legacy build, and the residual run for one object.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbits/find_orb_run.h"
#include "orbits/residual_file.h"
#include "platform/messages.h"

inline constexpr unsigned kMsgResidualRunDone = 32800;

// Copies source (default: "/submit_findorb.txt" of the data folder) to "zobs.txt" in folder,
// replacing one that is there. True when the copy succeeded.
bool CopyObsToFindOrbFolder(std::string_view folder,
                            std::optional<std::string_view> source = std::nullopt);

// Shows the default observation file in an interactive run of the executable, not waited for,
// with environment ("NAME=value") added. False (after an "Error" box) when the copy or the
// start failed.
bool ViewInFindOrb_Executable(std::string_view executable,
                              const std::vector<std::string>& environment = {});

struct QualityAnalysisJob {
  std::string objectName;
  std::string executable;
  std::int32_t mode = 0;  // FindOrbConfig mode
  int limitMs = kFindOrbResidualsLimitMs;
  std::vector<ResidualEntry> residuals;
  platform::WindowHandle notify;
};

// Runs the residual run (job.limitMs) on the observations already in the executable's folder
// and fills the job's residuals; they stay empty after an overrun or without a residual file.
void HandleQualityAnalysis(QualityAnalysisJob& job);

// The worker thread's body: HandleQualityAnalysis, then message 32800 (0, 0) to job.notify.
void QualityAnalysisThreadBody(QualityAnalysisJob& job);
