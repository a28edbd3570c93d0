#pragma once
// For the command-line tests: the program itself run as a user would, with its standard error
// and standard output captured, and the automatic-run log it wrote into the data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

inline platform::ProcessResult RunVarnu(const std::vector<std::string>& args,
                                        int timeoutMs = 60000) {
  platform::ProcessOptions options;
  options.stdoutTarget.kind = platform::OutputKind::kCapture;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  platform::ProcessResult result =
      platform::RunProcess(varnu::test::BinDir() + "/bin/varnu", args, options, timeoutMs);
  EXPECT_TRUE(result.started) << result.error;
  EXPECT_FALSE(result.timedOut);
  return result;
}

// An output folder no one can make, root included: below a regular file of dir.
inline std::string FolderBelowAFile(const std::filesystem::path& dir) {
  varnu::test::WriteFileBytes(dir / "a_file", {'x'});
  return (dir / "a_file" / "out").string();
}

inline std::string AutoRunLogText(const std::filesystem::path& dataFolder) {
  const auto bytes = varnu::test::ReadFileBytes(dataFolder / "auto_run" / "log_varnu.txt");
  return {bytes.begin(), bytes.end()};
}

// The run failed, and said so with the failure and its reason on standard error and in the log.
inline void ExpectFailureTold(const platform::ProcessResult& result,
                              const std::filesystem::path& dataFolder, const std::string& line) {
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errorOutput.find(line), std::string::npos) << line << "\n" << result.errorOutput;
  const std::string log = AutoRunLogText(dataFolder);
  EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}
