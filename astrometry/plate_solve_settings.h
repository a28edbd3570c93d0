#pragma once
// The plate-solve settings, "ansvr_conf.dat" (optionally per observatory): int32 version
// 0x20007 (0x20006 read too), then a 4720-byte record that every plate-solve run starts from.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CConfig;

constexpr std::int32_t kPlateSolveSettingsVersion = 0x20007;
constexpr std::int32_t kPlateSolveSettingsOlderVersion = 0x20006;
constexpr std::size_t kPlateSolveSettingsBytes = 4720;
inline constexpr const char* kPlateSolveSettingsFile = "ansvr_conf.dat";
// The longest expected-position text that is kept.
constexpr std::size_t kExpectedTextChars = 255;

struct PlateSolveSettings {
  std::int32_t downsample = 0;   // 0 automatic, 1 to 10
  std::int32_t extractMode = 0;  // 0 automatic, 1 Standard, 2 Extended
  std::int32_t reserved16 = 0;   // kept as read
  double scaleLower = 0.2;       // arcseconds per pixel
  double scaleUpper = 10.0;
  bool narrowSearch = true;
  double searchRadius = 15.0;  // degrees
  std::string solverFolder;    // kept as read, not used
  bool modeSelectable = true;
  std::string expectedText;         // "(RA, Dec)" as typed
  std::int32_t refImageChoice = 1;  // 0 automatic, 1 first, 2 middle, 3 last
  std::int32_t expectedSource = 0;  // 0 the FITS header, 1 expectedText
  bool solveAll = false;

  bool operator==(const PlateSolveSettings&) const = default;
};

std::vector<unsigned char> EncodePlateSolveSettingsFile(const PlateSolveSettings& settings);
// The record of a 0x20006 or 0x20007 file; nothing for another version word or a short file.
std::optional<PlateSolveSettings> DecodePlateSolveSettingsFile(
    std::span<const unsigned char> bytes);

// The defaults, then the stored copy (the observatory's when its flag is set and it exists).
// False, with the defaults, when no file could be read.
bool ReadPlateSolveSettings(PlateSolveSettings& settings);
// ReadPlateSolveSettings, the PLTSVR_* keys of overrides while an automatic run is active, and
// the extraction mode always selectable.
bool LoadPlateSolveSettings(PlateSolveSettings& settings, bool autoRunActive,
                            const CConfig* overrides);
void ApplyPlateSolveOverrides(PlateSolveSettings& settings, const CConfig& overrides);
bool WritePlateSolveSettings(bool perObservatory, const PlateSolveSettings& settings);
