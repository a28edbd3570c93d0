#include "astrometry/plate_solve_work_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "foundation/paths.h"

std::string PlateSolveWorkFolder() {
  const std::string data = DataFolder();
  if (data.empty()) return {};
  return data + "/ops/p" + std::to_string(::getpid());
}

std::string PlateSolveWorkPath(std::string_view name) {
  const std::string folder = PlateSolveWorkFolder();
  if (folder.empty()) return {};
  return folder + "/" + std::string(name);
}

bool CreateOpsFolder() {
  const std::string folder = PlateSolveWorkFolder();
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

bool DeleteOpsFolder() {
  const std::string folder = PlateSolveWorkFolder();
  return !folder.empty() && DeleteFolderContents(folder, true);
}
