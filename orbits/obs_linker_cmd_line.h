#pragma once
// Command-line mode 14: the object linker over the folders of two list files, its results
// written as CSV.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbits/link_objects.h"

struct ObsLinkerCmdLine {
  int timeoutSeconds = 35;
  int threadCount = 1;
  std::vector<std::string> setA;
  std::vector<std::string> setB;
  std::string setAListFile;
  std::string setBListFile;
  std::string outputFile;
  bool commandLineMode = false;
};

inline constexpr int kLinkerMaxThreads = 100;
inline constexpr std::string_view kLinkerCsvFailure = "Unable to open output file for writing";

// What the link results show with their first settings: at most two links per Set B object,
// none excluded by q, ordered by the largest residual, ascending.
std::vector<RankedLink> DefaultShownLinks(std::vector<RankedLink> rows);

// "%i,\"%s\",\"%s\",%f,%f\r\n" of row number, object A, object B (each cut at " ("), median
// and max.
std::string FormatLinkResultsCsv(std::span<const RankedLink> shown);

// "%zu of %zu pairs computed, %zu failed", and how many were not evaluated when any.
std::string LinkTallyText(std::size_t total, std::size_t computed, std::size_t failed);

// Nothing when written; kLinkerCsvFailure and the reason otherwise.
std::optional<std::string> WriteLinkResultsCsv(std::string_view path,
                                               std::span<const RankedLink> shown);
