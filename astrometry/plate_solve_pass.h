#pragma once
// One solving pass of a plate-solve run: the reference image through the solving service, then,
// when asked, the rest of the set as a batch.

#include <cstdint>
#include <functional>

#include "astrometry/zip_file.h"

struct PlateSolveState;
struct PlateSolveService;
struct PlateSolvePolling;
struct PlateSolveImageInfo;
class PlateSolveClient;

using PlateSolvePass = std::function<bool(PlateSolveState& state, std::int32_t referenceIndex,
                                          bool& retry, double& plateScale)>;

// Sets state.solved. retry: the pass asks the run for one more pass with the other extraction
// mode. plateScale: the reference image's scale in arcseconds per pixel, when it was solved.
// Uses the service of the settings.
bool PlateSolve_RetrieveSolution(PlateSolveState& state, std::int32_t referenceIndex, bool& retry,
                                 double& plateScale);
bool RetrieveSolutionThrough(PlateSolveClient& client, PlateSolveState& state,
                             std::int32_t referenceIndex, bool& retry, double& plateScale);
// The pass against the given service, polling as given, compressing through the given helpers.
PlateSolvePass PlateSolvePassAt(const PlateSolveService& service, const PlateSolvePolling& polling,
                                const ZipHelpers& zipHelpers = {});

// The rest of the set after the reference image, as one batch; image is what the reference
// image's upload said. On a failure the solutions written so far stay.
bool SolveRemainingImages(PlateSolveClient& client, PlateSolveState& state,
                          std::int32_t referenceIndex, const PlateSolveImageInfo& image,
                          bool& retry);
