#pragma once
// A compute request solved by the local modified orbit program: its instances run on the
// request's work folder, each from its own argument vector, and what they wrote is combined
// into the same result file that the online service returns.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class AtomicFileWriter;

inline constexpr int kLocalFindOrbMaxInstances = 8;
// Each instance's time limit; one that overruns it is killed.
inline constexpr int kLocalFindOrbLimitMs = 60 * 60 * 1000;
inline constexpr std::uint64_t kMaxInstanceOutputBytes = 26'214'400;

// Receives a progress-log line and its level (the compute log's).
using LocalRunLog = std::function<void(std::string text, int level)>;

struct LocalRunOptions {
  int processors = 0;                  // logical processors; 0: the machine's
  int limitMs = kLocalFindOrbLimitMs;  // from the start of the instances, at least 0
  LocalRunLog log;
};

// 1, or with several the processors clamped to 1 to kLocalFindOrbMaxInstances.
int LocalInstanceCount(bool several, int processors);

// The configuration's local executable on this process's work folder.
bool RunLocalFindOrb(std::int32_t kind, bool several, const LocalRunOptions& options = {});

// The same with the executable and work folder given. The earlier result file and instance
// outputs are removed first, so a failed run leaves none to be read as its own. False, with
// a box, when no instance could be started.
bool RunLocalFindOrbIn(std::string_view executable, std::string_view workFolder, std::int32_t kind,
                       bool several, const LocalRunOptions& options);

// The instances' output files, their blocks and the two element texts, as the result file
// of the work folder. False, with the previous result file left as it was, when the count is
// not positive, an output is missing or exceeds kMaxInstanceOutputBytes, or a write fails.
bool CreateCombinedOutputFile(std::string_view workFolder, std::int32_t kind, int count,
                              const LocalRunLog& log = {});

// tag, size and bytes of the work folder's file name, or int32 0 when it cannot be read.
// False when a write fails.
bool AppendTaggedFile(AtomicFileWriter& out, std::string_view name, std::int32_t tag,
                      std::string_view workFolder);
