/*
 * Parses and formats the descriptive texts of an observatory: focal ratio, location comment and
 * telescope summary. The location goes through Split(), which rounds before dividing into units,
 * and the summary strips any aperture and focal ratio already in the design text before putting
 * its own in front.
 */
#include "reports/observatory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/printf_text.h"

namespace {

constexpr std::size_t kMaxFRatioChars = 255;
constexpr std::size_t kMaxTelescopeChars = 99;

struct DegreesMinutesSeconds {
  long long degrees, minutes;
  double seconds;
};

// Rounded to the tenth of a second shown, so 59.96" carries into the next minute.
DegreesMinutesSeconds Split(double angle) {
  constexpr long long kTenthsPerMinute = 600;
  constexpr long long kTenthsPerDegree = 60 * kTenthsPerMinute;
  // Working in whole tenths of a second keeps the parts consistent: 59.96 seconds become 600
  // tenths, which is 1 minute and 0.0 seconds, never 60.0.
  const long long tenths = std::llround(angle * static_cast<double>(kTenthsPerDegree));
  const long long inDegree = tenths % kTenthsPerDegree;
  return {tenths / kTenthsPerDegree, inDegree / kTenthsPerMinute,
          static_cast<double>(inDegree % kTenthsPerMinute) / 10.0};
}

// Folds ASCII letters only, independent of the locale.
char FoldCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::size_t FindIgnoringCase(std::string_view text, std::string_view what) {
  const auto it = std::search(text.begin(), text.end(), what.begin(), what.end(),
                              [](char a, char b) { return FoldCase(a) == FoldCase(b); });
  return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

bool IsTrailingJunk(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\0';
}

}  // namespace

void SetDefaultObservatory(Observatory& observatory) {
  observatory = Observatory{};
}

// Keeps digits and points and skips other characters, so "f/8.5" yields 8.5 with 1 decimal. It
// stops at a line end or null character. Both outputs are written even when the result is false.
bool Observatory::ParseFRatio(double& value, int& decimals) const {
  value = 0.0;
  decimals = 0;
  std::string digits;
  bool point = false;
  for (const char c : focalRatio) {
    if (c == '\0' || c == '\r' || c == '\n' || digits.size() == kMaxFRatioChars) break;
    if (c == '.') {
      point = true;
      digits += c;
    } else if (c >= '0' && c <= '9') {
      digits += c;
      if (point) ++decimals;
    }
  }
  // With no digits the conversion fails and value stays 0, which the threshold below turns into
  // false.
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value >= 0.001;
}

std::string Observatory::FormatLocationComment() const {
  const DegreesMinutesSeconds lat = Split(latitude);
  const std::string latText = PrintfText("Lat. %lld %lld %.1f %c", lat.degrees, lat.minutes,
                                         lat.seconds, latHemisphere != 0 ? 'S' : 'N');
  // Longitude is always written eastward: 70 degrees west becomes 290 E.
  DegreesMinutesSeconds lon = Split(lonHemisphere != 0 ? 360.0 - longitude : longitude);
  // A west longitude of 0, or an angle that rounds up to a full turn, would otherwise print as
  // 360.
  if (lon.degrees >= 360) lon.degrees -= 360;
  const std::string lonText =
      PrintfText("Long. %lld %lld %.1f E", lon.degrees, lon.minutes, lon.seconds);
  const std::string altText = PrintfText("Alt. %.0fm", height);
  return lonText + ", " + latText + ", " + altText + ", Google Earth";
}

std::string TelescopeSummary(const Observatory& observatory) {
  if (observatory.aperture <= 0.0 || observatory.focalRatio.empty())
    return observatory.telescopeDesign;
  // Works on a copy, so the stored design text is unchanged.
  std::string design = observatory.telescopeDesign;
  StripTelescopePrefix(design);
  return PrintfText("%.2f-m %s %s", observatory.aperture, observatory.focalRatio.c_str(),
                    design.c_str());
}

void StripTelescopePrefix(std::string& text) {
  const std::size_t prefix = FindIgnoringCase(text, "-m f/");
  if (prefix == std::string::npos) return;
  // The search starts at the slash, past the blank inside the prefix itself. In "0.40-m f/8
  // Reflector" it finds the one after the 8 and keeps "Reflector".
  const std::size_t blank = text.find(' ', prefix + 4);
  std::string_view kept(text);
  if (blank != std::string::npos) kept.remove_prefix(blank + 1);
  // A remainder that is too long leaves the text wholly as it was, prefix included.
  if (kept.size() > kMaxTelescopeChars) return;
  while (!kept.empty() && kept.front() == ' ') kept.remove_prefix(1);
  while (!kept.empty() && IsTrailingJunk(kept.back())) kept.remove_suffix(1);
  // kept points into text, so a separate string is built before text is replaced.
  text = std::string(kept);
}
