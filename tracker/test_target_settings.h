#pragma once
// The injected test targets' settings, "\test_target_conf.dat" of the data folder: an int32
// version word 0x20000, then a 136-byte record.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct TestTargetSettings {
  double OffsetX = 0.0;  // percent of half the width, -100 to 100
  double OffsetY = 0.0;  // percent of half the height
  std::int32_t SpacingX = 20;
  std::int32_t SpacingY = 20;
  std::int32_t NumX = 10;
  std::int32_t NumY = 10;
  double SNR = 3.0;
  double FWHM = 3.0;
  std::int32_t PixelsX = 100;  // total movement over the sequence
  std::int32_t PixelsY = 100;
  double Speed = 0.5;  // arcseconds per minute
  double PA = 220.0;   // degrees
  std::int32_t UsePixelMovement = 0;
  std::uint8_t SimulateStreak = 0;
  std::uint8_t FwhmInPixels = 0;
};

constexpr std::size_t kTestTargetSettingsBytes = 136;
constexpr std::int32_t kTestTargetSettingsVersion = 0x20000;

// Where the grid's first target lies, on an image of width x height, at the middle time of the
// sequence: the grid is centred on the offset point.
struct TestTargetGridOrigin {
  double x = 0.0;
  double y = 0.0;
};
TestTargetGridOrigin GridOrigin(const TestTargetSettings& settings, int width, int height);

std::optional<TestTargetSettings> DecodeTestTargetSettingsFile(
    std::span<const unsigned char> bytes);

// The version word and the record, reserved bytes zero.
std::vector<unsigned char> EncodeTestTargetSettingsFile(const TestTargetSettings& settings);

// False, and the record untouched, when the file is missing, short or of another version.
bool LoadTestTargetSettings(TestTargetSettings& settings);
bool SaveTestTargetSettings(const TestTargetSettings& settings);
