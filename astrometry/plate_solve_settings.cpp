#include "astrometry/plate_solve_settings.h"

#include <array>

#include "foundation/binary_io.h"
#include "foundation/override_file.h"
#include "foundation/paths.h"

namespace {

constexpr std::array<std::uint8_t, 4> kLeadingBytes = {0, 0, 1, 1};
constexpr std::size_t kAfterNarrowSearch = 7;
constexpr std::size_t kSolverFolderBytes = 4096;
constexpr std::size_t kExpectedTextBytes = 551;
constexpr std::size_t kAfterExpectedSource = 8;
constexpr std::size_t kTail = 7;

std::string KeptExpectedText(std::string text) {
  if (text.size() > kExpectedTextChars) text.resize(kExpectedTextChars);
  return text;
}

template <typename T, typename Convert>
void Override(const CConfig& overrides, std::string_view key, T& field, Convert convert) {
  if (const std::optional<std::string> value = overrides.GetOverrideValue(key))
    field = convert(*value);
}

}  // namespace

std::vector<unsigned char> EncodePlateSolveSettingsFile(const PlateSolveSettings& s) {
  ByteWriter w;
  w.Int32(kPlateSolveSettingsVersion);
  for (std::uint8_t b : kLeadingBytes) w.Byte(b);
  w.Int32(s.downsample);
  w.Int32(s.extractMode);
  w.Int32(s.reserved16);
  w.Double(s.scaleLower);
  w.Double(s.scaleUpper);
  w.Byte(s.narrowSearch);
  w.Zeros(kAfterNarrowSearch);
  w.Double(s.searchRadius);
  WriteTextField(w, s.solverFolder, kSolverFolderBytes);
  w.Byte(s.modeSelectable);
  WriteTextField(w, KeptExpectedText(s.expectedText), kExpectedTextBytes);
  w.Int32(s.refImageChoice);
  w.Int32(s.expectedSource);
  w.Zeros(kAfterExpectedSource);
  w.Byte(s.solveAll);
  w.Zeros(kTail);
  return w.Take();
}

std::optional<PlateSolveSettings> DecodePlateSolveSettingsFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version ||
      (*version != kPlateSolveSettingsVersion && *version != kPlateSolveSettingsOlderVersion))
    return std::nullopt;
  if (r.remaining() < kPlateSolveSettingsBytes) return std::nullopt;
  PlateSolveSettings s;
  r.Skip(kLeadingBytes.size());
  s.downsample = *r.Int32();
  s.extractMode = *r.Int32();
  s.reserved16 = *r.Int32();
  s.scaleLower = *r.Double();
  s.scaleUpper = *r.Double();
  s.narrowSearch = *r.Byte() != 0;
  r.Skip(kAfterNarrowSearch);
  s.searchRadius = *r.Double();
  ReadTextField(r, kSolverFolderBytes, s.solverFolder);
  s.modeSelectable = *r.Byte() != 0;
  ReadTextField(r, kExpectedTextBytes, s.expectedText);
  s.expectedText = KeptExpectedText(std::move(s.expectedText));
  s.refImageChoice = *r.Int32();
  s.expectedSource = *r.Int32();
  r.Skip(kAfterExpectedSource);
  s.solveAll = *r.Byte() != 0;
  // The older files had no automatic extraction mode at index 0.
  if (*version == kPlateSolveSettingsOlderVersion) ++s.extractMode;
  return s;
}

bool ReadPlateSolveSettings(PlateSolveSettings& settings) {
  settings = PlateSolveSettings{};
  const std::string path = ResolveObsDataPath(kPlateSolveSettingsFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kPlateSolveSettingsBytes);
  if (!bytes) return false;
  const auto decoded = DecodePlateSolveSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

void ApplyPlateSolveOverrides(PlateSolveSettings& s, const CConfig& overrides) {
  Override(overrides, "PLTSVR_SCALE_LOWER", s.scaleLower, OverrideReal);
  Override(overrides, "PLTSVR_SCALE_UPPER", s.scaleUpper, OverrideReal);
  Override(overrides, "PLTSVR_MODE_EXTRACT", s.extractMode, OverrideInt);
  Override(overrides, "PLTSVR_DOWNSAMPLE", s.downsample, OverrideInt);
  Override(overrides, "PLTSVR_REF_IMAGE", s.refImageChoice, OverrideInt);
  Override(overrides, "PLTSVR_ONLY_REF", s.solveAll,
           [](std::string_view v) { return !OverrideBool(v); });
  Override(overrides, "PLTSVR_USE_EXPECTED_RA_DEC", s.narrowSearch, OverrideBool);
  Override(overrides, "PLTSVR_EXPECTED_RADIUS_IN_DEG", s.searchRadius, OverrideReal);
}

bool LoadPlateSolveSettings(PlateSolveSettings& settings, bool autoRunActive,
                            const CConfig* overrides) {
  const bool read = ReadPlateSolveSettings(settings);
  if (autoRunActive && overrides) ApplyPlateSolveOverrides(settings, *overrides);
  settings.modeSelectable = true;
  return read;
}

bool WritePlateSolveSettings(bool perObservatory, const PlateSolveSettings& settings) {
  const std::string path = GetObsDataPath(kPlateSolveSettingsFile, perObservatory);
  return !path.empty() && WriteFileAtomic(path, EncodePlateSolveSettingsFile(settings));
}
