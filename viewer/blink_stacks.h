#pragma once
// What the blink-stacks and snapshot windows keep on disk: the blink rate table, their two
// settings files, and the names of the PNG snapshots of a track's stacks.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::int32_t kBlinkSettingsVersion = 0x20000;
inline constexpr const char* kBlinkSettingsFile = "/blink_conf.dat";
inline constexpr std::int32_t kSnapshotViewerSettingsVersion = 0x1ffff;
inline constexpr const char* kSnapshotViewerSettingsFile = "/snapshot_viewer_conf.dat";
inline constexpr std::int32_t kBlinkRateCount = 15;  // "None" and 14 intervals

// Milliseconds between stacks for rate index 1 .. 14; -1 for "None" (0) and anything else.
std::int32_t AnimationIntervalMs(std::int32_t rateIndex);
// The combo texts: "None", "50 ms" .. "3000 ms".
std::string BlinkRateText(std::int32_t rateIndex);

struct BlinkSettings {
  std::int32_t rateIndex = 5;  // 250 ms
  std::uint8_t followTarget = 0;
  bool operator==(const BlinkSettings&) const = default;
};

std::vector<unsigned char> EncodeBlinkSettings(const BlinkSettings& settings);
// False, leaving settings as they were, for another version word or a short file.
bool DecodeBlinkSettings(std::span<const unsigned char> bytes, BlinkSettings& settings);
bool LoadBlinkSettings(BlinkSettings& settings);
void SaveBlinkSettings(const BlinkSettings& settings);

// 0: the "2X" snapshots, 1: "4X"; kept as read otherwise.
bool LoadSnapshotZoomChoice(std::int32_t& choice);
void SaveSnapshotZoomChoice(std::int32_t choice);

// "<base>/tracks/t%05i", or "<base>/tracks-cm/t%05i".
std::string TrackSnapshotFolder(std::string_view base, bool crossMatched, std::int32_t track);
// "z02_s01.png" style names of a stack at a zoom (2 or 4); the mean form unless the viewer
// showed the tracked layer's median.
std::string StackSnapshotName(std::int32_t zoom, std::int32_t stack, bool fullStack,
                              bool trackedMedian);
// The six snapshots a track's folder holds: zoom 2 stacks 0 .. 2, then zoom 4 stacks 0 .. 2.
std::string SnapshotFileName(std::int32_t slot);
