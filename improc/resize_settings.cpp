/*
 * Builds the resize record in layers: defaults, then the stored file in its current or older
 * layout, then the override keys when a set is given. The file decoders work on bytes alone, so
 * the load function decides where the bytes come from and what a failure leaves behind. Binning
 * and divisions are held as indexes from 0 and become factors through ResizeFactorFromIndex.
 */
#include "improc/resize_settings.h"

#include <array>

#include "foundation/binary_io.h"
#include "foundation/override_file.h"
#include "foundation/paths.h"

namespace {

constexpr std::int32_t kOlderLayoutVersion = 0x20000;
constexpr std::size_t kOlderLayoutValues = 7;

// An empty result means the key has no override value, and the caller then leaves its field alone.
std::optional<std::int32_t> OverrideNumber(const CConfig& overrides, std::string_view key) {
  const std::optional<std::string> value = overrides.GetOverrideValue(key);
  if (!value) return std::nullopt;
  return OverrideInt(*value);
}

// Expects the reader just past the version. This layout holds one crop total per direction, split
// evenly with the fraction dropped: 101 gives 50 on each side. It has no unit flag, so unitPercent
// stays false.
std::optional<ResizeSettings> DecodeOlderLayout(ByteReader& r) {
  std::array<std::int32_t, kOlderLayoutValues> v{};
  for (std::int32_t& value : v) {
    const auto read = r.Int32();
    if (!read) return std::nullopt;
    value = *read;
  }
  ResizeSettings s;
  s.width = v[0];
  s.height = v[1];
  s.cropLeft = s.cropRight = static_cast<std::int32_t>(v[2] * 0.5);
  s.cropTop = s.cropBottom = static_cast<std::int32_t>(v[3] * 0.5);
  s.binning = v[4];
  s.horizontalDivisions = v[5];
  s.verticalDivisions = v[6];
  return s;
}

}  // namespace

int ResizeFactorFromIndex(std::int32_t index) {
  return index >= 0 && index <= 3 ? index + 1 : 1;
}

std::vector<unsigned char> EncodeResizeSettingsFile(const ResizeSettings& s) {
  ByteWriter w;
  w.Int32(kResizeSettingsVersion);
  for (std::int32_t v : {s.width, s.height, s.cropTop, s.cropRight, s.cropBottom, s.cropLeft,
                         s.binning, s.horizontalDivisions, s.verticalDivisions})
    w.Int32(v);
  // Nine int32 values take 36 bytes; with these 36, the flag and the 23 below, the record comes to
  // 96.
  w.Zeros(36);
  w.Byte(s.unitPercent);
  w.Zeros(23);
  return w.Take();
}

std::optional<ResizeSettings> DecodeResizeSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version || *version < kOlderLayoutVersion) return std::nullopt;
  // Tested before the length check, because the seven integers of this layout are shorter than the
  // current record. Versions above 0x20001 are read as the current layout.
  if (*version == kOlderLayoutVersion) return DecodeOlderLayout(r);
  // Checked once here, so the dereferences below have their bytes.
  if (r.remaining() < kResizeSettingsBytes) return std::nullopt;
  ResizeSettings s;
  for (std::int32_t* field :
       {&s.width, &s.height, &s.cropTop, &s.cropRight, &s.cropBottom, &s.cropLeft, &s.binning,
        &s.horizontalDivisions, &s.verticalDivisions})
    *field = *r.Int32();
  r.Skip(36);
  s.unitPercent = *r.Byte() != 0;
  return s;
}

void ApplyResizeOverrides(ResizeSettings& s, const CConfig& overrides) {
  if (auto v = OverrideNumber(overrides, "RESIZE_DESIRED_WIDTH")) s.width = *v;
  if (auto v = OverrideNumber(overrides, "RESIZE_DESIRED_HEIGHT")) s.height = *v;
  const auto horizontalTotal = OverrideNumber(overrides, "RESIZE_CROP_HORIZONTAL");
  const auto verticalTotal = OverrideNumber(overrides, "RESIZE_CROP_VERTICAL");
  // The key gives a factor while the record holds an index: 2 is stored as 1.
  if (auto v = OverrideNumber(overrides, "RESIZE_BIN_FACTOR")) s.binning = *v - 1;
  if (auto v = OverrideNumber(overrides, "RESIZE_DIV_HORIZONTAL")) s.horizontalDivisions = *v - 1;
  if (auto v = OverrideNumber(overrides, "RESIZE_DIV_VERTICAL")) s.verticalDivisions = *v - 1;
  if (auto v = overrides.GetOverrideValue("RESIZE_UNIT_PCT")) s.unitPercent = OverrideBool(*v);
  // The totals go in before the single sides, so a side given by itself wins: a vertical total of
  // 40 with a top of 5 ends as top 5, bottom 20.
  if (horizontalTotal) s.cropLeft = s.cropRight = static_cast<std::int32_t>(*horizontalTotal * 0.5);
  if (verticalTotal) s.cropTop = s.cropBottom = static_cast<std::int32_t>(*verticalTotal * 0.5);
  if (auto v = OverrideNumber(overrides, "RESIZE_CROP_TOP")) s.cropTop = *v;
  if (auto v = OverrideNumber(overrides, "RESIZE_CROP_RIGHT")) s.cropRight = *v;
  if (auto v = OverrideNumber(overrides, "RESIZE_CROP_BOTTOM")) s.cropBottom = *v;
  if (auto v = OverrideNumber(overrides, "RESIZE_CROP_LEFT")) s.cropLeft = *v;
}

bool LoadResizeSettings(ResizeSettings& settings, const CConfig* overrides) {
  settings = ResizeSettings{};
  bool known = false;
  if (const std::string path = ResolveObsDataPath(kResizeSettingsFile); !path.empty()) {
    if (auto bytes = ReadFileHead(path, 4 + kResizeSettingsBytes)) {
      if (auto decoded = DecodeResizeSettingsFile(*bytes)) {
        settings = *decoded;
        known = true;
      }
    }
  }
  // Applied even when no file could be read; the return value still speaks for the file alone.
  if (overrides) ApplyResizeOverrides(settings, *overrides);
  return known;
}

bool SaveResizeSettings(bool perObservatory, const ResizeSettings& settings) {
  const std::string path = GetObsDataPath(kResizeSettingsFile, perObservatory);
  return !path.empty() && WriteFileAtomic(path, EncodeResizeSettingsFile(settings));
}

bool ResizeWritesOneFolder(const CConfig* overrides) {
  ResizeSettings settings;
  LoadResizeSettings(settings, overrides);
  // A division index outside 0 to 3 counts as one tile here, as does a missing file without
  // overrides.
  return ResizeFactorFromIndex(settings.horizontalDivisions) == 1 &&
         ResizeFactorFromIndex(settings.verticalDivisions) == 1;
}
