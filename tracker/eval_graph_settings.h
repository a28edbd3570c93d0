#pragma once
// The image evaluation graph's choices: region, property, symbol, size, transparency and scale.
// Kept in "settings_eval_img_graph.dat": int32 version 0x20007, then the 80-byte record.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum EvalGraphRegion : std::int32_t { kRegionTotal = 0, kRegionInner = 1, kRegionOuter = 2 };
enum EvalGraphProperty : std::int32_t {
  kPropertyFwhm = 0,
  kPropertySnr = 1,
  kPropertyLimitMag = 2,
  kPropertyMatchingStars = 3,
  kPropertyImageShift = 4,
};
enum EvalGraphScale : std::int32_t {
  kScaleFixed = 0,
  kScaleMinMax = 1,
  kScaleZeroMax = 2,
  kScaleOutlierBounds = 3,
};

struct EvalGraphSettings {
  std::int32_t region = kRegionTotal;
  std::int32_t property = kPropertyFwhm;
  std::int32_t plotSymbol = 1;  // 0 rectangle, 1 diamond, 2 circle
  std::int32_t plotSize = 0;    // 0 small, 1 medium, 2 large
  std::uint8_t transparent = 0;
  std::int32_t scale = kScaleOutlierBounds;

  bool operator==(const EvalGraphSettings&) const = default;
};

constexpr std::size_t kEvalGraphSettingsBytes = 80;
constexpr std::int32_t kEvalGraphSettingsVersion = 0x20007;

// None for another version or a short record.
std::optional<EvalGraphSettings> DecodeEvalGraphFile(std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeEvalGraphFile(const EvalGraphSettings& settings);
// Defaults first; true when a record was read.
bool LoadEvalGraphSettings(EvalGraphSettings& settings);
bool SaveEvalGraphSettings(const EvalGraphSettings& settings);

// A choice outside its menu (a file from elsewhere) takes its default.
EvalGraphSettings SanitizeEvalGraphSettings(EvalGraphSettings settings);
