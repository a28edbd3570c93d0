#pragma once
// "/settings_batch_mode.dat": how batch mode runs each folder (the automatic run or a Lua
// script), and "/settings_batch_mode_saved_directories.txt", the folders of the last start.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace review {

struct BatchModeSettings {
  std::string luaScript;  // up to 4095 characters
  std::int32_t mode = 0;  // 0 the automatic run, 1 the Lua script
  bool background = false;
};

constexpr std::int32_t kBatchModeSettingsVersion = 0x1ffff;
constexpr std::size_t kBatchModeRecordBytes = 4160;
constexpr const char* kBatchModeSettingsFile = "/settings_batch_mode.dat";
constexpr const char* kBatchModeSavedFoldersFile = "/settings_batch_mode_saved_directories.txt";

std::vector<unsigned char> EncodeBatchModeSettings(const BatchModeSettings& s);
// Zeroed settings first; false (they stay) for another version or a short record.
bool DecodeBatchModeSettings(std::span<const unsigned char> bytes, BatchModeSettings& s);

bool LoadBatchModeSettings(BatchModeSettings& s);
bool SaveBatchModeSettings(const BatchModeSettings& s);

// One folder a line ("%s\r\n"); false when the file cannot be written.
bool SaveBatchFolders(std::span<const std::string> folders);
// Every line read, an empty one included, without its line end; a line longer than 4094
// characters gives several. False when the file cannot be read.
bool LoadBatchFolders(std::vector<std::string>& folders);

// The arguments of one run of the program over folder: mode 1 of the command line, or mode 17
// with the background flag and the script.
std::vector<std::string> BatchRunArguments(const BatchModeSettings& s, const std::string& folder);

}  // namespace review
