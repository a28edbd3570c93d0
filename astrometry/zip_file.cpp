/*
 * Turns one compress or decompress request into a run of an external helper program and reduces
 * the outcome to a bool plus at most one logged line. Both file checks come before the run, helper
 * first, so with both files absent the helper's text is the one logged.
 */
#include "astrometry/zip_file.h"

#include <optional>
#include <string>
#include <vector>

#include "astrometry/compress_helper_exits.h"
#include "foundation/paths.h"
#include "platform/process.h"

namespace {

std::string HelperPath(bool compress, const ZipHelpers& helpers) {
  const std::string folder = helpers.folder.empty() ? GetExeFolder() + "/000_misc" : helpers.folder;
  return folder + (compress ? "/varnu_zip" : "/varnu_unzip");
}

// The text of a helper run that failed; nothing when it succeeded.
std::optional<std::string> FailureText(const platform::ProcessResult& run) {
  // A helper that never started shares the timeout text. Testing this before the exit code keeps a
  // helper killed at the limit from being reported as ended by a signal.
  if (!run.started || run.timedOut) return "ZipFile: exceeded timeout.";
  if (run.exitCode < 0) {
    return "ZipFile: Error: zip utility ended by signal " + std::to_string(run.termSignal) + ".";
  }
  switch (run.exitCode) {
    case kHelperMissingArguments:
      return "ZipFile: Unexpected error (insufficient arguments).";
    case kHelperBadInput:
      return "ZipFile: Unable to open input file.";
    case kHelperBadOutput:
      return "ZipFile: Unable to open output file.";
    // Any other nonnegative code counts as success: 7 gives no text, just as 0 does.
    default:
      return std::nullopt;
  }
}

}  // namespace

bool ZipFile(std::string_view inputPath, std::string_view outputPath, bool compress,
             const ZipLog& log, const ZipHelpers& helpers) {
  const std::string helper = HelperPath(compress, helpers);
  if (!FileExists(helper)) {
    log("ZipFile: Error: zip utility not found.");
    return false;
  }
  if (!FileExists(inputPath)) {
    log("ZipFile: Input file not found.");
    return false;
  }
  const std::vector<std::string> args{std::string(inputPath), std::string(outputPath)};
  const auto failure = FailureText(platform::RunProcess(helper, args, {}, helpers.timeoutMs));
  if (failure) log(*failure);
  return !failure;
}
