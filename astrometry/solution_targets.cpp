#include "astrometry/solution_targets.h"

#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "improc/progress_log.h"

namespace {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

std::string Refuse(const RunStatusPort& status, std::string_view what, std::string_view path) {
  std::string text = std::string(what) + " '" + std::string(path) + "'";
  SendPlateSolveLog(status, text);
  return text;
}

}  // namespace

std::string SolutionTarget(std::string_view imagePath, std::string_view folder) {
  if (folder.empty()) return std::string(imagePath);
  return (fs::path(folder) / GetFileNamePart(imagePath)).string();
}

std::optional<std::string> CopyImagesToSolutionFolder(const RunStatusPort& status,
                                                      std::span<const RunImageEntry> entries,
                                                      std::string_view folder) {
  std::error_code ec;
  fs::create_directories(fs::path(folder), ec);
  if (ec) return Refuse(status, "Unable to create the plate-solve folder", folder);
  std::set<std::string> targets;
  for (const RunImageEntry& e : entries) {
    const std::string target = SolutionTarget(e.path, folder);
    if (!targets.insert(target).second)
      return Refuse(status, "Two images of the set share the name of", target);
    for (const RunImageEntry& other : entries)
      if (SameFile(target, other.path))
        return Refuse(status, "A copy would replace the image", other.path);
  }
  for (const RunImageEntry& e : entries) {
    const auto bytes = ReadWholeFile(e.path, std::numeric_limits<std::uint64_t>::max());
    if (!bytes) return Refuse(status, "Unable to read image", e.path);
    const std::string target = SolutionTarget(e.path, folder);
    if (!WriteFileAtomic(target, *bytes)) return Refuse(status, "Unable to write", target);
  }
  return std::nullopt;
}
