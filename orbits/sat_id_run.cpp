#include "orbits/sat_id_run.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "foundation/outside_programs.h"
#include "foundation/paths.h"
#include "platform/process.h"

namespace {

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

std::string SatIdExecutable() {
  return LoadOutsidePrograms().satId;
}

SatIdRunResult RunSatId(std::string_view executable, const SatIdOptions& options) {
  SatIdRunResult result;
  if (executable.empty()) {
    result.error = "No sat_id program set: add \"sat_id=<path>\" to outside_programs.txt";
    return result;
  }
  // A bare name would put its files in the file-system root.
  if (!std::filesystem::path(executable).is_absolute()) {
    result.error = "The sat_id path must be a full path: '" + std::string(executable) + "'";
    return result;
  }
  const std::string folder = GetDirectoryPart(executable);
  const std::string matches = folder + "/sat_matches.txt";
  std::error_code error;
  std::filesystem::remove(matches, error);
  const std::string source = DataFolderFile("/submit_sat_id.txt");
  if (source.empty() || !std::filesystem::is_regular_file(source, error) ||
      !CopyFileNarrow(source, folder + "/sat_obs.txt", false)) {
    result.error = "Unable to copy '" + source + "' to '" + folder + "/sat_obs.txt'";
    return result;
  }
  const std::vector<std::string> args = {"sat_obs.txt",    "-q", std::to_string(options.q), "-r",
                                         Fixed(options.r), "-y", Fixed(options.y)};
  platform::ProcessOptions process;
  process.workingFolder = folder;
  process.stdoutTarget = {platform::OutputKind::kFile, matches, false};
  const platform::ProcessResult p =
      platform::RunProcess(std::string(executable), args, process, kSatIdLimitMs);
  result.started = p.started;
  result.error = p.error;
  result.overran = p.timedOut;
  result.exitCode = p.timedOut ? 1 : p.exitCode;
  return result;
}
