/*
 * Converts one file to another in memory: read, convert, write. Each step runs only if the one
 * before succeeded, so the output path is not touched until the whole result exists.
 */
#include "compress_helpers/compress_helper.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "foundation/binary_io.h"
#include "solve_service/gzip_codec.h"

namespace {

// One deflate call takes less than 4 GiB.
constexpr std::uint64_t kMaxCompressInputBytes = std::uint64_t{2} << 30;

// No value means failure in both directions. Inflating stops at kMaxInflatedBytes, so a small file
// cannot grow without limit.
std::optional<std::vector<unsigned char>> Convert(std::span<const unsigned char> bytes,
                                                  HelperDirection direction) {
  if (direction == HelperDirection::kDecompress) {
    return solve_service::GzipDecompress(bytes, kMaxInflatedBytes);
  }
  std::vector<unsigned char> packed = solve_service::GzipCompress(bytes);
  if (packed.empty()) return std::nullopt;  // even an empty input gives a header and trailer
  return packed;
}

}  // namespace

int RunCompressHelper(std::span<char* const> args, HelperDirection direction) {
  if (args.size() != 3) {
    // The argument list may be completely empty, so args[0] is used only when present.
    std::fprintf(stderr, "usage: %s input output\n", args.empty() ? "helper" : args[0]);
    return kHelperMissingArguments;
  }
  // The limit is on the file as read: 2 GiB to compress, 256 MiB to decompress, where the inflated
  // result has the same 256 MiB limit.
  const std::uint64_t inputLimit =
      direction == HelperDirection::kCompress ? kMaxCompressInputBytes : kMaxInflatedBytes;
  const auto input = ReadWholeFile(args[1], inputLimit);
  if (!input) {
    std::fprintf(stderr, "%s: cannot read %s\n", args[0], args[1]);
    return kHelperBadInput;
  }
  const auto output = Convert(*input, direction);
  if (!output) {
    std::fprintf(stderr, "%s: cannot convert %s (not one gzip stream, or too large)\n", args[0],
                 args[1]);
    return kHelperBadInput;
  }
  if (!WriteFileAtomic(args[2], *output)) {
    std::fprintf(stderr, "%s: cannot write %s\n", args[0], args[2]);
    return kHelperBadOutput;
  }
  return kHelperDone;
}
