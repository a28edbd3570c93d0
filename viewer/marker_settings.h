#pragma once
// How the viewer draws its two markers and the line between them: a plain 36-byte record of
// nine int32, stored whole after its tag in settings_marker_conf.dat.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::int32_t kMarkerSettingsTag = 0x1FFFF;
inline constexpr const char* kMarkerSettingsFile = "/settings_marker_conf.dat";

enum MarkerStyle : std::int32_t {
  kMarkerCircle = 0,
  kMarkerSquare = 1,
  kMarkerDiamond = 2,
  kMarkerTicks = 3,
};

struct MarkerSettings {
  std::int32_t marker1Color = 0xFF80;  // COLORREF 0x00BBGGRR
  std::int32_t marker1Style = kMarkerCircle;
  std::int32_t marker2Color = 0xEC9FF;
  std::int32_t marker2Style = kMarkerDiamond;
  std::int32_t markerVisibility = 1;  // 0 always, 1 only on the image set on, 2 never
  std::int32_t markerRadius = 7;      // image pixels, 0 to 100
  std::int32_t markerThickness = 0;   // extra outline passes, 0 to 3
  std::int32_t lineColor = 0x1DE6B5;
  std::int32_t lineMode = 1;  // 0 always, 1 only when both markers are on the same image, 2 never

  bool operator==(const MarkerSettings&) const = default;
};
static_assert(sizeof(MarkerSettings) == 36);
static_assert(offsetof(MarkerSettings, lineMode) == 32);

std::vector<unsigned char> EncodeMarkerSettingsFile(const MarkerSettings& settings);
// False, with the defaults, for another tag or a short file.
bool DecodeMarkerSettingsFile(std::span<const unsigned char> bytes, MarkerSettings& settings);

bool ReadMarkerSettings(MarkerSettings& settings);
// Nothing happens when the file cannot be written.
void WriteMarkerSettings(const MarkerSettings& settings);

// A style's shape as the settings window shows it in a w x h box: a rectangle (ellipse or
// square) or a polyline list, in box pixels.
struct PreviewPoint {
  int x = 0, y = 0;
};
struct MarkerStylePreview {
  bool ellipse = false;
  bool rectangle = false;
  PreviewPoint topLeft, bottomRight;             // ellipse and rectangle
  std::vector<std::vector<PreviewPoint>> lines;  // diamond (closed) and ticks
};
MarkerStylePreview PreviewMarkerStyle(std::int32_t style, int w, int h);
