#pragma once
// The automatic run's log: log_varnu.txt in the data folder's auto_run folder, and a copy in
// the run's output folder.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace review {

// Past this size the data-folder log is deleted before the next line.
constexpr std::uintmax_t kAutoRunLogMaxBytes = 0x1fffff;

// "[2024/03/05 07:08:09]: text\r\n", the time in UTC.
std::string FormatAutoRunLogLine(std::string_view text, std::time_t now);

// Appends the stamped line; an empty outputFolder writes no copy. False when a write failed.
bool WriteAutoRunLog(std::string_view text, const std::filesystem::path& outputFolder,
                     std::time_t now);
bool WriteAutoRunLog(std::string_view text, const std::filesystem::path& outputFolder);

}  // namespace review
