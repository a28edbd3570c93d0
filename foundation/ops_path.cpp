#include "foundation/ops_path.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/local_folders.h"

std::string OpsFolder() {
  const std::optional<std::string> data = platform::ProgramDataFolder();
  if (!data || data->empty()) return {};
  return *data + "/ops/f" + std::to_string(::getpid());
}

std::string GetOpsPath(std::string_view name) {
  std::string folder = OpsFolder();
  if (folder.empty()) return {};
  return folder + "/" + std::string(name);
}

bool CreateComputeWorkFolder() {
  const std::string folder = OpsFolder();
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}
