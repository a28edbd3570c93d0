#include "reports/obs_list_auto_save.h"

#include <filesystem>
#include <system_error>

#include "foundation/paths.h"
#include "reports/obs_record_list.h"

std::string GetAutoSavePath(bool createFolder) {
  const std::string folder = DataFolderFile("/auto_save");
  if (folder.empty()) return {};
  if (createFolder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
  }
  return folder + "/observations.obs";
}

bool AutoSaveObsList(std::span<const ObsRecord> records, bool runActive) {
  if (records.empty() || runActive) return false;
  const std::string path = GetAutoSavePath(true);
  return !path.empty() && SaveObsFile(path, records);
}
