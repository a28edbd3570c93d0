#pragma once
// One solving pass of a plate-solve run: the reference image through the solving service, then,
// when asked, the rest of the set as a batch.

#include <cstdint>
#include <functional>

struct PlateSolveState;

// Sets state.solved. retry: the pass asks the run for one more pass with the other extraction
// mode. plateScale: the reference image's scale in arcseconds per pixel, when it was solved.
bool PlateSolve_RetrieveSolution(PlateSolveState& state, std::int32_t referenceIndex, bool& retry,
                                 double& plateScale);

using PlateSolvePass = std::function<bool(PlateSolveState& state, std::int32_t referenceIndex,
                                          bool& retry, double& plateScale)>;
