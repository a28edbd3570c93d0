#pragma once
// The log line of a finished varnu_unzip run (input path, output path) and whether it
// succeeded: exit 1 missing arguments, 2 the input could not be opened, 3 the output could not
// be opened, any other code success.

#include <string_view>

#include "platform/process.h"

struct UnzipOutcome {
  std::string_view text;
  bool ok = false;
};

// inputFailure: the line for exit code 2, which names the caller's input.
UnzipOutcome UnzipHelperOutcome(const platform::ProcessResult& run, std::string_view inputFailure);
