/*
 * Walks a result file once, front to back, with a single ResultFileReader whose position links the
 * steps: head, blocks, then two tagged texts. ReadBlocks checks a block's magic and kind before
 * ReadOrbitBlock decodes it at offsets from the block's start, and the first refusal ends the read
 * before either text file is touched. The caller's OrbitResult is filled along the way, so a
 * failed read can leave it partly filled. ProcessOrbitFile only chooses the paths and hands over
 * to ReadOrbitResultFile.
 */
#include "orbits/orbit_result_file.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "orbits/result_file_reader.h"
#include "platform/local_folders.h"

namespace {

constexpr std::int32_t kKindChosenAmongSeveral = 996;
constexpr std::int64_t kMaxTaggedBytes = 1'047'527'424;
constexpr std::size_t kSolutionAt = 8;
constexpr std::size_t kSummaryAt = kSolutionAt + kOrbitSolutionBytes;
constexpr std::size_t kResidualsAt = kSummaryAt + kOrbitFitSummaryBytes;

// The text an error block logs; none for the accepted kinds.
std::optional<std::string_view> BlockKindError(std::int32_t kind) {
  switch (kind) {
    case kOrbitResultKind:
    case kKindChosenAmongSeveral:
      return std::nullopt;
    case 997:
      return "At least two observations are required.";
    case 998:
      return "No objects found; check the astrometry file and try again.";
    case 999:
      return "An error occurred; check the astrometry file and try again.";
    default:
      return "ProcessOrbitFile: Invalid ReqType returned.";
  }
}

// An accepted block whose residual count does not fit its size is refused.
bool ReadOrbitBlock(std::span<const unsigned char> block, OrbitResult& result) {
  // Keeps the unsigned subtraction below from wrapping round to a huge record count.
  if (block.size() < kResidualsAt) return false;
  const OrbitFitSummary summary =
      DecodeOrbitFitSummary(block.subspan(kSummaryAt).first<kOrbitFitSummaryBytes>());
  const std::uint64_t fits = (block.size() - kResidualsAt) / kResidualObsBytes;
  // Runs before result is changed, so a refused block leaves the previous block's orbit in place.
  // With room for 2 records, a count of 3 or -5 is refused.
  if (summary.residualCount < 0 || static_cast<std::uint64_t>(summary.residualCount) > fits)
    return false;
  // Solution and summary are overwritten but residuals are appended: blocks of 5 and 7 records
  // leave 12 residuals beside a summary that counts 7.
  result.solution = DecodeOrbitSolution(block.subspan(kSolutionAt).first<kOrbitSolutionBytes>());
  result.summary = summary;
  for (std::int32_t i = 0; i < summary.residualCount; ++i) {
    const std::size_t at = kResidualsAt + static_cast<std::size_t>(i) * kResidualObsBytes;
    result.residuals.push_back(DecodeResidualObs(block.subspan(at).first<kResidualObsBytes>()));
  }
  return true;
}

bool ReadBlocks(ResultFileReader& reader, OrbitResult& result, const ResultLog& log) {
  for (std::int32_t b = 0; b < reader.head().blocks; ++b) {
    const auto block = reader.NextBlock();
    if (!block) return false;
    ByteReader r(*block);
    const auto magic = r.Int32(), kind = r.Int32();
    if (!kind || *magic != kResultMagic) return false;
    if (const auto error = BlockKindError(*kind)) {
      // log may be an empty std::function, and calling that would throw.
      if (log) log(*error);
      return false;
    }
    if (*kind == kKindChosenAmongSeveral && log)
      log("Note: More than one object found.  Selecting object having the most observations.");
    if (!ReadOrbitBlock(*block, result)) return false;
  }
  return true;
}

}  // namespace

void ExtractTaggedFile(ResultFileReader& reader, std::string_view target,
                       std::int32_t expectedTag) {
  std::error_code ec;
  // Deleting before the tag is looked at keeps an earlier run's text from passing for this one's.
  // The error_code overload makes a missing target no exception.
  std::filesystem::remove(std::filesystem::path(std::string(target)), ec);
  const auto tag = reader.ReadInt32();
  if (!tag || *tag != expectedTag) return;
  std::vector<unsigned char> bytes;
  const auto size = reader.ReadInt32();
  // A size outside 1 to kMaxTaggedBytes skips the read, and a failed read drops its bytes; both
  // write an empty target, not a cut-off text.
  if (size && *size >= 1 && *size <= kMaxTaggedBytes &&
      !reader.ReadBytes(static_cast<std::uint64_t>(*size), bytes))
    bytes.clear();
  WriteFileAtomic(target, bytes);
}

bool ReadOrbitResultFile(std::string_view path, std::string_view dataFolder, OrbitResult& result,
                         const ResultLog& log) {
  result.residuals.clear();
  ResultFileReader reader;
  if (!reader.Open(path, kOrbitResultKind, kOrbitResultKind)) return false;
  if (!ReadBlocks(reader, result, log)) return false;
  const std::string folder(dataFolder);
  // The calls must follow the file's order, since the second starts where the first stopped. Their
  // outcome does not change the return value.
  ExtractTaggedFile(reader, folder + "/received_mpc_fmt.txt", kMpcFormatTag);
  ExtractTaggedFile(reader, folder + "/received_elements.txt", kElementsTag);
  return true;
}

bool ProcessOrbitFile(OrbitResult& result, const ResultLog& log) {
  // Needed here as well, because the return below comes before ReadOrbitResultFile could empty the
  // list.
  result.residuals.clear();
  const std::optional<std::string> data = platform::ProgramDataFolder();
  const std::string path = GetOpsPath(kResultFileName);
  // With an empty data folder the targets would become paths at the file system root.
  if (!data || data->empty() || path.empty()) return false;
  return ReadOrbitResultFile(path, *data, result, log);
}
