#pragma once
// Visibility and size of the navigation bar, kept in "/conf_select_window.dat" of the data
// folder: the version word 0x20000, then the 8-byte record (visible byte, 3 reserved bytes
// written as zero, int32 size).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct NavigationBarSettings {
  bool visible = true;
  std::int32_t barSize = 0;  // 0 small, 1 medium, 2 large
};

constexpr std::int32_t kNavigationBarVersion = 0x20000;
constexpr std::size_t kNavigationBarRecordSize = 8;

std::optional<NavigationBarSettings> DecodeNavigationBarFile(std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeNavigationBarFile(const NavigationBarSettings& settings);

NavigationBarSettings LoadNavigationBarSettings();
bool SaveNavigationBarSettings(const NavigationBarSettings& settings);
