#pragma once
// conf_time_info.dat (data folder): the camera and timing details last confirmed, the starting
// point of the next new observatory.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reports/camera_timing.h"

inline constexpr std::int32_t kTimeInfoVersion = 0x20006;

std::string TimeInfoPath();
// Reads the fields the file's version holds into timing; others keep their values. False, with
// nothing read, for a missing file, another version or a file shorter than its version's fields.
bool LoadTimeInfo(CameraTiming& timing);
bool ParseTimeInfo(std::span<const std::uint8_t> bytes, CameraTiming& timing);
std::vector<std::uint8_t> SerializeTimeInfo(const CameraTiming& timing);  // 102 bytes
bool SaveTimeInfo(const CameraTiming& timing);
