#pragma once
// A window's saved position: our own 44-byte placement record (the fields and order of the
// Windows one) and the 56-byte file "<data>/window_pos/wnd_<id>[_<instance>].dat" that wraps
// it with a magic number, the window's placement version word and a trailer.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct PlacementPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PlacementPoint&, const PlacementPoint&) = default;
};

struct PlacementRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const PlacementRect&, const PlacementRect&) = default;
};

struct WindowPlacement {
  std::int32_t length = 44;
  std::int32_t flags = 0;
  std::int32_t showCmd = 0;
  PlacementPoint minPosition;
  PlacementPoint maxPosition;
  PlacementRect normalPosition;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
static_assert(sizeof(WindowPlacement) == 44);

constexpr std::int32_t kPlacementFileMagic = 7337723;
constexpr std::int32_t kPlacementFileTrailer = 3299859;
constexpr std::size_t kPlacementFileSize = 56;
constexpr std::int32_t kShowCmdShow = 5;  // the show command every saved record carries

// The file of a window; an empty instance name selects the plain form. Empty when the data
// folder cannot be determined or the instance name is not a plain file name.
std::string WindowPlacementFilePath(int templateId, std::string_view instanceName,
                                    bool createFolder);

std::vector<unsigned char> EncodeWindowPlacementFile(const WindowPlacement& placement,
                                                     std::int32_t versionWord);
// Nothing unless the size is exact and the magic, the version word and the trailer match.
std::optional<WindowPlacement> DecodeWindowPlacementFile(std::span<const unsigned char> bytes,
                                                         std::int32_t versionWord);

std::optional<WindowPlacement> ReadWindowPlacementFile(std::string_view path,
                                                       std::int32_t versionWord);
bool WriteWindowPlacementFile(std::string_view path, const WindowPlacement& placement,
                              std::int32_t versionWord);
