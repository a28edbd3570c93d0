#pragma once
// The Stack window's motion, "/stack_motion_conf.dat" of the data folder: an int32 version word
// 0x20000, then eight doubles (start and stop of speed, position angle and the two rates) and
// the basic-mode byte, 69 bytes in all.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kStackMotionVersion = 0x20000;
constexpr std::size_t kStackMotionFileBytes = 69;

struct StackMotionSettings {
  double speedStart = 0.5;  // arcseconds per minute
  double speedStop = 0.5;
  double paStart = 230.0;  // degrees
  double paStop = 230.0;
  double xRateStart = 80.0;  // seconds per pixel
  double xRateStop = 80.0;
  double yRateStart = 55.0;
  double yRateStop = 55.0;
  bool basicMode = true;
};

std::vector<unsigned char> EncodeStackMotionFile(const StackMotionSettings& settings);
std::optional<StackMotionSettings> DecodeStackMotionFile(std::span<const unsigned char> bytes);

// False, and the record untouched, when the file is missing, short or of another version.
bool LoadStackMotionSettings(StackMotionSettings& settings);
bool SaveStackMotionSettings(const StackMotionSettings& settings);
