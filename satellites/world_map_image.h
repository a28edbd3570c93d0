#pragma once
// The world map of the satellite viewer: an uncompressed baseline TIFF (8-bit grey, RGB or
// RGBA, striped, either byte order) read into 0x00RRGGBB pixels, and its cache path.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct WorldMapImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // row by row, top first
};

// Nothing for a file that is not such a TIFF or is truncated.
std::optional<WorldMapImage> DecodeWorldMapTiff(std::span<const std::uint8_t> bytes);
std::optional<WorldMapImage> LoadWorldMapTiff(const std::string& path);

// The cached map: the data folder + "/plot_sat/world_map.tif".
std::string WorldMapPath(std::string_view dataFolder);

inline constexpr const char* kWorldMapLoadError = "Failed to load World Map image.";
