#pragma once
// The compression helpers varnu_zip and varnu_unzip: each reads its input file whole, turns it
// into (or back from) one gzip stream and writes its output file through a temporary file, so
// a failed run leaves no output and an old output as it was.

#include <cstddef>
#include <span>

#include "astrometry/compress_helper_exits.h"

inline constexpr std::size_t kMaxInflatedBytes = std::size_t{256} << 20;

enum class HelperDirection { kCompress, kDecompress };

// args as main receives them: the program, the input path and the output path.
int RunCompressHelper(std::span<char* const> args, HelperDirection direction);
