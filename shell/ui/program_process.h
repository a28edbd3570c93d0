#pragma once
// For the command-line tests: the program itself run as a user would, with its standard error
// and standard output captured, and the automatic-run log it wrote into the data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

inline platform::ProcessResult RunVarnu(const std::vector<std::string>& args,
                                        int timeoutMs = 60000) {
  platform::ProcessOptions options;
  options.stdoutTarget.kind = platform::OutputKind::kCapture;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  platform::ProcessResult result = platform::RunProcess(
      varnu::test::BinDir() + "/bin/varnu", args, options, timeoutMs);
  EXPECT_TRUE(result.started) << result.error;
  EXPECT_FALSE(result.timedOut);
  return result;
}

inline std::string AutoRunLogText(const std::filesystem::path& dataFolder) {
  const auto bytes = varnu::test::ReadFileBytes(dataFolder / "auto_run" / "log_varnu.txt");
  return {bytes.begin(), bytes.end()};
}
