#pragma once
// The merge's settings, "\settings_merge_images.dat" of the data folder: an int32 version word
// 0x1ffff, then a 16456-byte record (the delta time, the thread count, reserved bytes).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kMergeSettingsVersion = 0x1ffff;
constexpr std::size_t kMergeSettingsBytes = 16456;

struct MergeSettings {
  double maxDeltaTime = 2.0;  // seconds after a group's first frame that still join it
  std::int32_t threads = 4;
  std::array<unsigned char, kMergeSettingsBytes - 12> reserved{};  // written back as read
};

std::vector<unsigned char> EncodeMergeSettingsFile(const MergeSettings& settings);
std::optional<MergeSettings> DecodeMergeSettingsFile(std::span<const unsigned char> bytes);

// The defaults, then the file; false (defaults kept) when it is missing, short or of another
// version.
bool LoadMergeSettings(MergeSettings& settings);
bool SaveMergeSettings(const MergeSettings& settings);
