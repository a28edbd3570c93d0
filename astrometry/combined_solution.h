#pragma once
// The combined solution of a batch request: one solution header per solved image of the set,
// written into the images' files (the reference image already holds its own).

#include <cstdint>

#include "astrometry/zip_file.h"

class RunStatusPort;
struct PlateSolveState;

inline constexpr std::int32_t kMaxCombinedSolutions = 99999;
inline constexpr std::int32_t kMaxCombinedSolutionBytes = 26214400;

// The downloaded archive into the combined solution file.
bool PlateSolve_UnzipCombinedSolution(const RunStatusPort& status, const ZipHelpers& helpers = {});
// Writes every image's solution; false only when the file is not a combined solution.
bool ApplyCombinedSolution(const PlateSolveState& state, std::int32_t referenceIndex);
bool ApplyCombinedSolution(const PlateSolveState& state, std::int32_t referenceIndex,
                           unsigned processors);
