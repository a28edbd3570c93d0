#pragma once
// The Display Stretch window's record and its preset file "/settings_display_stretch.dat" in the
// data folder: int32 version 0x1ffff, then the 88-byte record.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "viewer/image_render_stretch.h"

constexpr std::int32_t kDisplayStretchVersion = 0x1ffff;
constexpr std::size_t kDisplayStretchRecordBytes = 88;
inline constexpr const char* kDisplayStretchFile = "/settings_display_stretch.dat";

struct DisplayStretchSettings {
  std::uint8_t hyperbolic = 1;
  double blackFactor = 1.0;   // "Min": 0 to 2
  double whiteControl = 1.0;  // "Max": 0 to 2
  double strength = 0.0;      // "Add": -5 to +5

  bool operator==(const DisplayStretchSettings&) const = default;
};

std::vector<unsigned char> EncodeDisplayStretchFile(const DisplayStretchSettings& settings);
// Nothing for another version or a short file. Values outside their ranges are brought into
// them; a value that is not a number takes its default.
std::optional<DisplayStretchSettings> DecodeDisplayStretchFile(
    std::span<const unsigned char> bytes);

// The defaults, then the preset file; false (defaults kept) for a missing or unusable file.
bool LoadDisplayStretchPreset(DisplayStretchSettings& settings);
// False when the file cannot be written.
bool SaveDisplayStretchPreset(const DisplayStretchSettings& settings);

// Slider positions 0 to 2000: Min and Max are position / 1000, Add (position / 1000 - 1) x 5.
double StretchLevelOfPosition(int position);
int PositionOfStretchLevel(double value);
double StretchStrengthOfPosition(int position);
int PositionOfStretchStrength(double value);

// The white level max(0, whiteControl)^6 x 10000, beta (strength + 5)^5 x 100 and asinh(beta),
// with the record's black factor.
DisplayStretch DeriveDisplayStretch(const DisplayStretchSettings& settings);
