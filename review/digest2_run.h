#pragma once
// The digest2 helper ("digest2=" in outside_programs.txt, else "000_misc/varnu_digest2" beside the
// executable) with its model "digest2.model.csv" in the same folder, started with the model, the
// station list, the observation file and the output file as its four arguments, and ended at a time
// limit.

#include <atomic>
#include <string>

namespace review {

constexpr int kDigest2TimeLimitMs = 180000;

struct Digest2Location {
  std::string folder;  // empty: the setting or the default
};

struct Digest2Request {
  std::string stations, observations, output;
  int timeLimitMs = kDigest2TimeLimitMs;
};

enum class Digest2Status { kFinished, kMissing, kNotStarted, kTimedOut, kCancelled };

struct Digest2Result {
  Digest2Status status = Digest2Status::kNotStarted;
  int exitCode = -1;
  std::string program;
  std::string error;  // why it did not start
};

std::string Digest2Folder(const Digest2Location& location);
std::string Digest2Program(const Digest2Location& location);

// Blocks until the helper ends, the limit passes or cancel is set; the helper is killed in the
// last two cases. The output file is removed first, so that no earlier answer is taken for this
// one.
Digest2Result RunDigest2(const Digest2Location& location, const Digest2Request& request,
                         const std::atomic<bool>& cancel);

// The text for the viewer's panel when no answer came.
std::string Digest2FailureText(const Digest2Result& result, int timeLimitMs);

}  // namespace review
