#include "astrometry/combined_solution.h"

#include <optional>
#include <string>
#include <vector>

#include "astrometry/apply_solution.h"
#include "astrometry/batch_xy_files.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_work_folder.h"
#include "astrometry/solution_targets.h"
#include "foundation/binary_io.h"
#include "foundation/printf_text.h"
#include "foundation/regular_file.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/run_frames_port.h"
#include "improc/progress_log.h"
#include "platform/worker_shares.h"

namespace {

constexpr const char* kUnreadable = "ApplyCombinedSolution: Unable to read solution file.";

// Reads the file front to back; every read is checked against what is left.
class SolutionReader {
 public:
  explicit SolutionReader(RegularFile file) : file_(std::move(file)) {}

  std::optional<std::int32_t> Int32() {
    unsigned char bytes[4];
    if (!Read(bytes)) return std::nullopt;
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
  }
  std::optional<std::vector<unsigned char>> Bytes(std::int32_t count) {
    if (count < 0 || static_cast<std::uint64_t>(count) > file_.size - offset_) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    if (!Read(bytes)) return std::nullopt;
    return bytes;
  }

 private:
  bool Read(std::span<unsigned char> out) {
    if (!ReadFullyAt(file_.fd.get(), offset_, out)) return false;
    offset_ += out.size();
    return true;
  }
  RegularFile file_;
  std::uint64_t offset_ = 0;
};

using SolutionTable = std::vector<std::optional<std::vector<unsigned char>>>;

void Log(const RunStatusPort& status, std::string text) {
  SendPlateSolveLog(status, std::move(text));
}

// The records into a table of n entries; none after the text that says why.
std::optional<SolutionTable> ReadSolutions(const PlateSolveState& state, SolutionReader& reader,
                                           std::int32_t n) {
  const RunStatusPort& status = *state.status;
  const std::optional<std::int32_t> count = reader.Int32();
  const std::optional<std::int32_t> maxSize = reader.Int32();
  if (!count || !maxSize) return Log(status, kUnreadable), std::nullopt;
  if (*count < 1) return Log(status, "ApplyCombinedSolution: No solutions in file."), std::nullopt;
  if (*count > kMaxCombinedSolutions)
    return Log(status, "ApplyCombinedSolution: Invalid number of solutions."), std::nullopt;
  if (*maxSize < 1 || *maxSize > kMaxCombinedSolutionBytes)
    return Log(status, "ApplyCombinedSolution: Invalid max size."), std::nullopt;
  SolutionTable table(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < *count; ++k) {
    if (state.IsAbortRequested()) {
      Log(status, "ApplyCombinedSolution: Received abort signal");
      break;
    }
    const std::optional<std::int32_t> index = reader.Int32();
    const std::optional<std::int32_t> size = reader.Int32();
    if (!index || !size) return Log(status, kUnreadable), std::nullopt;
    if (*index < 0 || *index > kMaxCombinedSolutions || *index >= n)
      return Log(status, "ApplyCombinedSolution: Invalid idx."), std::nullopt;
    if (*size < 1 || *size > *maxSize)
      return Log(status, "ApplyCombinedSolution: Invalid num_bytes"), std::nullopt;
    std::optional<std::vector<unsigned char>> data = reader.Bytes(*size);
    if (!data) return Log(status, kUnreadable), std::nullopt;
    table[static_cast<std::size_t>(*index)] = std::move(data);
  }
  return table;
}

// Thread t's share: every image with a solution gets it, the reference keeps its own.
void ApplyShare(const RunStatusPort& status, const std::vector<std::string>& targets,
                const SolutionTable& table, std::int32_t referenceIndex, int threads, int t) {
  const auto n = static_cast<std::int32_t>(table.size());
  for (std::int32_t i = t; i < n; i += threads) {
    const auto& solution = table[static_cast<std::size_t>(i)];
    if (!solution) {
      Log(status, PrintfText("Image [%3i/%3i]: No solution; skipping...", i + 1, n));
      continue;
    }
    Log(status, PrintfText("Image [%3i/%3i]: Applying solution...", i + 1, n));
    if (i == referenceIndex) continue;
    const std::string path = static_cast<std::size_t>(i) < targets.size()
                                 ? targets[static_cast<std::size_t>(i)]
                                 : std::string();
    if (!ApplySolution(status, path, *solution, false)) {
      Log(status, "ApplyCombinedSolution: Unable to apply solution");
      return;
    }
  }
}

}  // namespace

bool PlateSolve_UnzipCombinedSolution(const RunStatusPort& status, const ZipHelpers& helpers) {
  return ZipFile(
      PlateSolveWorkPath(kCombinedSolutionArchive), PlateSolveWorkPath(kCombinedSolutionFile),
      false, [&status](std::string text) { SendPlateSolveLog(status, std::move(text)); }, helpers);
}

bool ApplyCombinedSolution(const PlateSolveState& state, std::int32_t referenceIndex) {
  return ApplyCombinedSolution(state, referenceIndex, LogicalProcessorCount());
}

bool ApplyCombinedSolution(const PlateSolveState& state, std::int32_t referenceIndex,
                           unsigned processors) {
  const ImageSetPort* set = state.frames->RunImageSet();
  const std::vector<RunImageEntry> entries = set ? set->RunEntries() : std::vector<RunImageEntry>{};
  const auto n = static_cast<std::int32_t>(entries.size());
  const std::string& folder = state.solutionFolder;
  std::vector<std::string> targets;
  for (const RunImageEntry& e : entries) targets.push_back(SolutionTarget(e.path, folder));
  std::optional<RegularFile> file = OpenRegularFile(PlateSolveWorkPath(kCombinedSolutionFile));
  if (!file) return false;
  SolutionReader reader(std::move(*file));
  const std::optional<SolutionTable> table = ReadSolutions(state, reader, n);
  if (!table) return false;
  const int threads = ApplicationThreadCount(processors);
  platform::RunWorkerShares(threads, [&](int t) {
    ApplyShare(*state.status, targets, *table, referenceIndex, threads, t);
  });
  return true;
}
