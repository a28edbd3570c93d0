/*
 * Turns the way a helper process ended into a log line and a success flag.
 */
#include "foundation/unzip_helper_outcome.h"

UnzipOutcome UnzipHelperOutcome(const platform::ProcessResult& run, std::string_view inputFailure) {
  // These three endings are tested before the exit code, because the switch counts an unknown code
  // as success.
  if (!run.started) return {"varnu_unzip.exe not found", false};
  if (run.timedOut) return {"varnu_unzip.exe exceeded timeout", false};
  if (run.exitCode < 0) return {"Unexpected error from gunzip (ended by a signal)", false};
  switch (run.exitCode) {
    case 1:
      return {"Unexpected error from gunzip (insufficient arguments)", false};
    case 2:
      // The result refers to the caller's characters, which must outlive it.
      return {inputFailure, false};
    case 3:
      return {
          "Unable to open output file; check that the path is valid and not in use by "
          "another process",
          false};
    default:
      return {"Extraction OK", true};
  }
}
