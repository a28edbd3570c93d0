#pragma once
// An outside oracle: Debian's fitsverify (the FITS standard's checker) on a file a test wrote.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/process.h"

namespace varnu::test {

// Empty when fitsverify finds neither error nor warning, else its report; nothing when
// fitsverify is not installed.
inline std::optional<std::string> FitsVerifyReport(const std::filesystem::path& file) {
  const std::filesystem::path tool = "/usr/bin/fitsverify";
  if (!std::filesystem::exists(tool)) return std::nullopt;
  platform::ProcessOptions capture;
  capture.stdoutTarget.kind = platform::OutputKind::kCapture;
  capture.stderrTarget.kind = platform::OutputKind::kCapture;
  const std::string args[] = {file.string()};
  const platform::ProcessResult result = platform::RunProcess(tool, args, capture);
  if (result.exitCode == 0 &&
      result.output.find("0 warning(s) and 0 error(s)") != std::string::npos)
    return std::string();
  return result.output + result.errorOutput;
}

}  // namespace varnu::test
