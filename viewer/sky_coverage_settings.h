#pragma once
// The Sky Coverage Plot window's record and its file "/settings_sky_coverage.dat" in the data
// folder: int32 version 0x1ffff, then the 64-byte record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::int32_t kSkyCoverageVersion = 0x1ffff;
inline constexpr const char* kSkyCoverageFile = "/settings_sky_coverage.dat";

struct SkyCoverageSettings {
  std::uint8_t showEcliptic = 1;
  std::uint8_t showGalacticPlane = 1;
  std::uint8_t reserved1[2] = {};
  std::int32_t plotSize = 3;  // marker size: 1, 3, 5, 7 or 9
  std::uint8_t reserved2[56] = {};
};
static_assert(sizeof(SkyCoverageSettings) == 64);
static_assert(offsetof(SkyCoverageSettings, plotSize) == 4);

std::vector<unsigned char> EncodeSkyCoverageFile(const SkyCoverageSettings& settings);
// Nothing for another version or a short file. A marker size that is none of the five reads as
// the default.
std::optional<SkyCoverageSettings> DecodeSkyCoverageFile(std::span<const unsigned char> bytes);

// The defaults, then the file; false (defaults kept) for a missing or unusable file.
bool LoadSkyCoverageSettings(SkyCoverageSettings& settings);
// False when the file cannot be written.
bool SaveSkyCoverageSettings(const SkyCoverageSettings& settings);

bool IsSkyCoveragePlotSize(std::int32_t size);
