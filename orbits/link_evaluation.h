#pragma once
// One pair of the object linker: both observation sets merged under one designation, fitted by
// the outside orbit program in a sandbox folder, and scored by the residuals of each side.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orbits/find_orb_run.h"
#include "orbits/link_objects.h"
#include "orbits/residual_file.h"

struct FindOrbConfig;

inline constexpr std::int64_t kLinkMatchSeconds = 5;
inline constexpr std::string_view kLinkDesignation = "00001       ";
inline constexpr std::string_view kLinkTrackName = "TRK0001";

// Where one worker runs the orbit program.
struct LinkSandbox {
  std::string folder;
  std::string executableName;  // the copy inside the folder (legacy builds)
};

// The residual run of the settings' build on the sandbox's zobs.txt: a legacy build's copy in
// the sandbox, else the local executable in its own folder, told the sandbox.
FindOrbRun MakeLinkRun(const FindOrbConfig& config, const LinkSandbox& sandbox, int timeoutMs);

// Flag clear, both residuals 0, the larger -1.
void ResetLinkResiduals(ObsLineList& observations);

// Gives each observation the first entry within 5 s of its time at the same station (any case);
// returns how many got a residual other than 0.
int ApplyLinkResiduals(ObsLineList& observations, std::span<const ResidualEntry> entries);

// The value of the last line whose first word is "q"; 0 without one or without the file.
double ReadPerihelionDistance(std::string_view elementsFile);

struct LinkResidualSummary {
  double median = 0.0;
  double max = 0.0;
};
// Over the matched observations' larger residuals; 0 and 0 when none matched.
LinkResidualSummary SummarizeLinkResiduals(const ObsLineList& observations);

// The 80-column text of A's observations, then B's, all under kLinkDesignation.
std::string MergedLinkText(const LinkObject& a, const LinkObject& b);

// Runs the orbit program on the merged file within timeoutMs (closing, when set, ends a run at
// once) and applies the residuals to both objects; true when both got at least one.
bool EvalLink(std::string_view mergedPath, LinkObject& a, LinkObject& b, const LinkSandbox& sandbox,
              int timeoutMs, const std::atomic<bool>* closing = nullptr);

// The whole evaluation of a pair on private copies: B's candidate, or nothing.
std::optional<LinkCandidate> EvaluateLinkPair(LinkObject& a, LinkObject& b,
                                              const LinkSandbox& sandbox, int timeoutMs,
                                              const std::atomic<bool>* closing = nullptr);
