/*
 * Stores the radius range in a small versioned file, turns dialog text into integers, checks the
 * range and runs one measurement per radius. The loader and the series do not check the range
 * themselves, so a caller runs CheckZeroApertureRange before RunZeroApertureSeries.
 */
#include "photometry/zero_aperture.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kRecordBytes = 64;

}  // namespace

ZeroApertureSettings LoadZeroApertureSettings() {
  ZeroApertureSettings s;
  const auto bytes = ReadWholeFile(DataFolderFile(kZeroApertureSettingsFile), 4096);
  if (!bytes) return s;
  ByteReader in(*bytes);
  // The version is consumed first, so remaining() counts only the record: a 68-byte file leaves
  // exactly 64. This test must precede the two dereferences below, which need those bytes.
  if (in.Int32() != kZeroApertureVersion || in.remaining() < kRecordBytes) return s;
  s.minAperture = *in.Int32();
  s.maxAperture = *in.Int32();
  return s;
}

bool SaveZeroApertureSettings(const ZeroApertureSettings& s) {
  ByteWriter out;
  out.Int32(kZeroApertureVersion);
  out.Int32(s.minAperture);
  out.Int32(s.maxAperture);
  // The two radii fill 8 of the record's 64 bytes; without the padding the loader would reject the
  // file as too short.
  out.Zeros(kRecordBytes - 8);
  const std::string path = DataFolderFile(kZeroApertureSettingsFile);
  return !path.empty() && WriteFileAtomic(path, out.bytes());
}

std::int32_t ReadDialogInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  // The value saturates at 2147483648, one above the largest int32, so the product cannot overflow
  // and a minus sign can still reach -2147483648. "99999999999" stops there and the final clamp
  // gives 2147483647.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'),
                                std::numeric_limits<std::int32_t>::max() + 1LL);
  value = negative ? -value : value;
  return static_cast<std::int32_t>(std::clamp<long long>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string CheckZeroApertureRange(const ZeroApertureSettings& s) {
  if (s.minAperture < 2) return "Min value must be at least 2";
  if (s.maxAperture > 25) return "Max value must not exceed 25";
  if (s.maxAperture < s.minAperture) return "Min value must not exceed max value";
  return {};
}

ApertureSettings ZeroApertureCircle(std::int32_t radius) {
  ApertureSettings a;
  for (ApertureShape& m : a.members)
    m = {
        static_cast<double>(radius), static_cast<double>(radius), 0.0, 2.0, 9.0, kCircularAperture};
  a.comparisonUsesTarget = true;
  a.largeApertureMode = false;
  a.trailSky = false;
  return a;
}

int RunZeroApertureSeries(const ZeroApertureSettings& s, const ZeroApertureMeasure& measure) {
  int made = 0;
  // Both ends are included, and a failed measurement is left out of the count without ending the
  // series.
  for (std::int32_t r = s.minAperture; r <= s.maxAperture; ++r)
    if (measure(ZeroApertureCircle(r), r)) ++made;
  return made;
}
