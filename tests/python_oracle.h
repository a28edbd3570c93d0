#pragma once
// An outside oracle: a script run by the system's python3, whose standard output the test
// compares with its own results.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace varnu::test {

// What script prints when run with args; nothing when python3 or one of the modules (a
// statement such as "import astropy.wcs") is missing. A failing script fails the test.
inline std::optional<std::string> PythonOutput(const std::string& imports,
                                               const std::string& script,
                                               const std::vector<std::string>& args = {}) {
  const std::filesystem::path python = "/usr/bin/python3";
  const std::string probe[] = {"-c", imports};
  if (platform::RunProcess(python, probe).exitCode != 0) return std::nullopt;
  std::vector<std::string> all = {"-c", imports + "\n" + script};
  all.insert(all.end(), args.begin(), args.end());
  platform::ProcessOptions capture;
  capture.stdoutTarget.kind = platform::OutputKind::kCapture;
  capture.stderrTarget.kind = platform::OutputKind::kCapture;
  const platform::ProcessResult result = platform::RunProcess(python, all, capture);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  return result.output;
}

}  // namespace varnu::test
