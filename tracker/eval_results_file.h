#pragma once
// The detection results files (.dat, version word 0x20001): the run's summary block and the
// target-size groups with their step results; and their CSV export.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/eval_thresholds_records.h"
#include "tracker/target_size_groups.h"

constexpr std::int32_t kEvalResultsFileVersion = 0x20001;

struct EvalResultsFile {
  EvalThresholdsSummary summary;
  std::vector<TargetSizeGroup> groups;  // comparisons are not stored
};

enum class EvalResultsReadError { kNone, kCannotOpen, kUnsupportedVersion };

std::vector<unsigned char> EncodeEvalResultsFile(const EvalResultsFile& file);
// A file whose counts run past its end reads as one that cannot be opened.
EvalResultsReadError DecodeEvalResultsFile(std::span<const unsigned char> bytes,
                                           EvalResultsFile& out);

bool SaveEvalResultsFile(std::string_view path, const EvalResultsFile& file);
EvalResultsReadError LoadEvalResultsFile(std::string_view path, EvalResultsFile& out);

// The header line, then one line per step of every group, each ending in CR LF.
std::string EvalResultsCsv(std::span<const TargetSizeGroup> groups);
bool WriteEvalResultsCsv(std::string_view path, std::span<const TargetSizeGroup> groups);
