#pragma once
// The SOHO window's batch: one program instance in command-line mode 13 per sub-folder of a data
// directory, a few at a time, each bounded by the time-out, all appending to solution.csv there.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comets/soho_settings.h"

struct SohoBatchItem {
  std::string folder;
  std::string output;
};

// The sub-folders of directory by name; nothing when it cannot be listed.
std::optional<std::vector<SohoBatchItem>> ListSohoBatch(std::string_view directory);
// "13", the speeds, the tracks, the folder and the output: an argument vector, no shell.
std::vector<std::string> SohoChildArguments(const SohoSettings& settings,
                                            const SohoBatchItem& item);

struct SohoBatchResult {
  int seconds = 0;
  int timedOut = 0;
  int failed = 0;  // children that did not start or ended with a failure
};
// settings.instances workers take the items in order; each waits for its child at most
// settings.timeoutSeconds and kills it then.
SohoBatchResult RunSohoBatch(const std::vector<SohoBatchItem>& items, const SohoSettings& settings,
                             const std::filesystem::path& program);
std::string SohoBatchCompletionText(const SohoBatchResult& result);

// The reference solution joined with a scorer's verdicts: "name,value,flag\r\n" per solution
// line, flag 1 where the scorer's line after the "cmt" line of that name reads "TP" at 3.
std::string JoinSohoVerdicts(std::string_view solution, std::string_view verdicts);
