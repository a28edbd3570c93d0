#include "review/digest2_run.h"

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/outside_programs.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "platform/process.h"

namespace review {

namespace {

constexpr int kPollMs = 100;
constexpr int kSettleAfterFailureMs = 400;

bool IsProgram(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string Digest2Program(const Digest2Location& location) {
  if (!location.folder.empty()) return location.folder + "/varnu_digest2";
  const std::string set = LoadOutsidePrograms().digest2;
  return set.empty() ? GetExeFolder() + "/000_misc/varnu_digest2" : set;
}

std::string Digest2Folder(const Digest2Location& location) {
  return std::filesystem::path(Digest2Program(location)).parent_path().string();
}

Digest2Result RunDigest2(const Digest2Location& location, const Digest2Request& request,
                         const std::atomic<bool>& cancel) {
  Digest2Result result;
  const std::string folder = Digest2Folder(location);
  result.program = Digest2Program(location);
  if (!IsProgram(result.program)) {
    result.status = Digest2Status::kMissing;
    return result;
  }
  std::error_code ec;
  std::filesystem::remove(request.output, ec);
  const std::vector<std::string> args = {folder + "/digest2.model.csv", request.stations,
                                         request.observations, request.output};
  platform::ProcessOptions options;
  options.workingFolder = folder;
  platform::Process child = platform::Process::Start(result.program, args, options);
  if (!child.started()) {
    result.error = child.error();
    return result;
  }
  const auto start = std::chrono::steady_clock::now();
  while (!child.Wait(kPollMs)) {
    if (cancel) {
      child.Kill();
      child.Wait();
      result.status = Digest2Status::kCancelled;
      return result;
    }
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(request.timeLimitMs)) {
      child.Kill();
      child.Wait();
      result.status = Digest2Status::kTimedOut;
      return result;
    }
  }
  result.exitCode = child.exitCode();
  if (result.exitCode != 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleAfterFailureMs));
  result.status = Digest2Status::kFinished;
  return result;
}

std::string Digest2FailureText(const Digest2Result& result, int timeLimitMs) {
  switch (result.status) {
    case Digest2Status::kMissing:
      return PrintfText("RunDigest2: the digest2 helper '%s' is missing or cannot be run.",
                        result.program.c_str());
    case Digest2Status::kNotStarted:
      return PrintfText("RunDigest2: unable to start '%s': %s", result.program.c_str(),
                        result.error.c_str());
    case Digest2Status::kTimedOut:
      return PrintfText("RunDigest2: digest2 did not finish within %g seconds and was stopped.",
                        timeLimitMs / 1000.0);
    case Digest2Status::kCancelled:
      return "RunDigest2: digest2 was stopped.";
    case Digest2Status::kFinished:
      return PrintfText("RunDigest2: digest2 ended with exit code %i and wrote no scores.",
                        result.exitCode);
  }
  return {};
}

}  // namespace review
