#pragma once
// The two observation files of a candidate link merged into one 80-column file under one
// designation, and read back as observation lines tagged with their link.

#include <optional>
#include <string>
#include <string_view>

#include "reports/obs_line.h"

inline constexpr const char* kMergedObsFile = "/merged_obs.txt";

// All of A's observations, then all of B's, under the designation columns of A's first
// observation, else B's, else "00001       ". An unreadable file adds nothing. The path
// written, or nothing when the output cannot be written.
std::optional<std::string> MergeLinkObservations(std::string_view pathA, std::string_view pathB,
                                                 std::string_view outPath);

// The merged file's observations, each with owner set to the given tag; appended to list.
// False when the file cannot be read as either format.
bool ReadMergedObservations(std::string_view path, const void* owner, ObsLineList& list);
