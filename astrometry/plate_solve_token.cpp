#include "astrometry/plate_solve_token.h"

#include <sys/stat.h>

#include <algorithm>

#include "foundation/password_file.h"
#include "foundation/paths.h"
#include "platform/atomic_file_writer.h"

namespace {

bool IsToken(std::string_view text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

}  // namespace

std::string PlateSolveTokenPath() {
  return DataFolderFile("/plate_solve_token.txt");
}

std::string LoadPlateSolveToken() {
  std::string error;
  std::string token = ReadPasswordFile(PlateSolveTokenPath(), error).value_or("");
  return IsToken(token) ? token : std::string();
}

bool SavePlateSolveToken(std::string_view token) {
  const std::string path = PlateSolveTokenPath();
  if (!IsToken(token) || path.empty()) return false;
  AtomicFileWriter writer;
  return writer.Open(path, 0600) && writer.Write(std::string(token) + "\n") && writer.Commit() &&
         ::chmod(path.c_str(), 0600) == 0;
}
