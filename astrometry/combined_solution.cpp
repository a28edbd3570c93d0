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
#include "improc/progress_log.h"
#include "platform/worker_shares.h"
#include "shell/main_dialog_frames.h"
#include "shell/main_dialog_plate_solve.h"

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

void Log(const CSkyloomDlg& main, std::string text) {
  SendPlateSolveLog(main, std::move(text));
}

// The records into a table of n entries; none after the text that says why.
std::optional<SolutionTable> ReadSolutions(CSkyloomDlg& main, SolutionReader& reader,
                                           std::int32_t n) {
  const PlateSolveState& state = shell::EnsurePlateSolveState(main);
  const std::optional<std::int32_t> count = reader.Int32();
  const std::optional<std::int32_t> maxSize = reader.Int32();
  if (!count || !maxSize) return Log(main, kUnreadable), std::nullopt;
  if (*count < 1) return Log(main, "ApplyCombinedSolution: No solutions in file."), std::nullopt;
  if (*count > kMaxCombinedSolutions)
    return Log(main, "ApplyCombinedSolution: Invalid number of solutions."), std::nullopt;
  if (*maxSize < 1 || *maxSize > kMaxCombinedSolutionBytes)
    return Log(main, "ApplyCombinedSolution: Invalid max size."), std::nullopt;
  SolutionTable table(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < *count; ++k) {
    if (state.IsAbortRequested()) {
      Log(main, "ApplyCombinedSolution: Received abort signal");
      break;
    }
    const std::optional<std::int32_t> index = reader.Int32();
    const std::optional<std::int32_t> size = reader.Int32();
    if (!index || !size) return Log(main, kUnreadable), std::nullopt;
    if (*index < 0 || *index > kMaxCombinedSolutions || *index >= n)
      return Log(main, "ApplyCombinedSolution: Invalid idx."), std::nullopt;
    if (*size < 1 || *size > *maxSize)
      return Log(main, "ApplyCombinedSolution: Invalid num_bytes"), std::nullopt;
    std::optional<std::vector<unsigned char>> data = reader.Bytes(*size);
    if (!data) return Log(main, kUnreadable), std::nullopt;
    table[static_cast<std::size_t>(*index)] = std::move(data);
  }
  return table;
}

// Thread t's share: every image with a solution gets it, the reference keeps its own.
void ApplyShare(const CSkyloomDlg& main, const std::vector<std::string>& targets,
                const SolutionTable& table, std::int32_t referenceIndex, int threads, int t) {
  const auto n = static_cast<std::int32_t>(table.size());
  for (std::int32_t i = t; i < n; i += threads) {
    const auto& solution = table[static_cast<std::size_t>(i)];
    if (!solution) {
      Log(main, PrintfText("Image [%3i/%3i]: No solution; skipping...", i + 1, n));
      continue;
    }
    Log(main, PrintfText("Image [%3i/%3i]: Applying solution...", i + 1, n));
    if (i == referenceIndex) continue;
    const std::string path = static_cast<std::size_t>(i) < targets.size()
                                 ? targets[static_cast<std::size_t>(i)]
                                 : std::string();
    if (!ApplySolution(main, path, *solution, false)) {
      Log(main, "ApplyCombinedSolution: Unable to apply solution");
      return;
    }
  }
}

}  // namespace

bool PlateSolve_UnzipCombinedSolution(const CSkyloomDlg& main, const ZipHelpers& helpers) {
  return ZipFile(
      PlateSolveWorkPath(kCombinedSolutionArchive), PlateSolveWorkPath(kCombinedSolutionFile),
      false, [&main](std::string text) { SendPlateSolveLog(main, std::move(text)); }, helpers);
}

bool ApplyCombinedSolution(CSkyloomDlg& main, std::int32_t referenceIndex) {
  return ApplyCombinedSolution(main, referenceIndex, LogicalProcessorCount());
}

bool ApplyCombinedSolution(CSkyloomDlg& main, std::int32_t referenceIndex, unsigned processors) {
  const std::vector<RunImageEntry> entries = shell::RunImageSet(main)
                                                 ? shell::RunImageSet(main)->RunEntries()
                                                 : std::vector<RunImageEntry>{};
  const auto n = static_cast<std::int32_t>(entries.size());
  const std::string& folder = shell::EnsurePlateSolveState(main).solutionFolder;
  std::vector<std::string> targets;
  for (const RunImageEntry& e : entries) targets.push_back(SolutionTarget(e.path, folder));
  std::optional<RegularFile> file = OpenRegularFile(PlateSolveWorkPath(kCombinedSolutionFile));
  if (!file) return false;
  SolutionReader reader(std::move(*file));
  const std::optional<SolutionTable> table = ReadSolutions(main, reader, n);
  if (!table) return false;
  const int threads = ApplicationThreadCount(processors);
  platform::RunWorkerShares(
      threads, [&](int t) { ApplyShare(main, targets, *table, referenceIndex, threads, t); });
  return true;
}
