#include "darkroom/output_path.h"

#include <sys/stat.h>

namespace darkroom {

std::optional<std::string_view> OutputPathRefusal(const char* inputPath, const char* outputPath) {
  struct stat output {};
  if (::lstat(outputPath, &output) != 0) return std::nullopt;
  if (!S_ISREG(output.st_mode)) return "Error: output file is not a regular file\n";
  struct stat input {};
  if (::stat(inputPath, &input) == 0 && input.st_dev == output.st_dev &&
      input.st_ino == output.st_ino)
    return "Error: output file is the input file\n";
  return std::nullopt;
}

}  // namespace darkroom
