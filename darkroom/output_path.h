#pragma once

#include <optional>
#include <string_view>

namespace darkroom {

// The line that refuses writing the output to outputPath, or nothing when it may be written:
// it must be missing or a regular file (a symbolic link is not), and not the input file under
// any name.
std::optional<std::string_view> OutputPathRefusal(const char* inputPath, const char* outputPath);

}  // namespace darkroom
