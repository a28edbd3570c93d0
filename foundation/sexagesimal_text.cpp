#include "foundation/sexagesimal_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/number_text.h"

namespace {

constexpr size_t kMaxFieldChars = 39;

// Rounds a non-negative count once; out-of-range and non-finite values are clamped.
std::int64_t RoundCount(double value) {
  constexpr double kLimit = 9.0e15;
  if (!(value > 0.0)) return 0;
  if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(value + 0.5);
}

int Field(std::int64_t count, std::int64_t unit, std::int64_t modulus) {
  return static_cast<int>(count / unit % modulus);
}

std::string Printf(const char* format, int a, int b, int c, int d = 0) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

std::string FormatRa(double angle, bool highPrecision, bool minutesOnly) {
  double degrees = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
  if (degrees < 0.0) degrees += 360.0;
  const double hours = degrees / 15.0;
  if (minutesOnly) {
    const std::int64_t n = RoundCount(hours * 600.0);
    return Printf("%02i:%02i.%i", Field(n, 600, 24), Field(n, 10, 60), Field(n, 1, 10));
  }
  if (highPrecision) {
    const std::int64_t n = RoundCount(hours * 3600000.0);
    return Printf("%02i %02i %02i.%03i", Field(n, 3600000, 24), Field(n, 60000, 60),
                  Field(n, 1000, 60), Field(n, 1, 1000));
  }
  const std::int64_t n = RoundCount(hours * 360000.0);
  return Printf("%02i %02i %02i.%02i", Field(n, 360000, 24), Field(n, 6000, 60), Field(n, 100, 60),
                Field(n, 1, 100));
}

std::string FormatDec(double angle, bool highPrecision, bool minutesOnly) {
  const std::string sign = angle >= 0.0 ? "+" : "-";
  const double size = std::fabs(angle);
  constexpr std::int64_t kNoWrap = INT32_MAX;
  if (minutesOnly) {
    const std::int64_t n = RoundCount(size * 600.0);
    return sign + Printf("%02i %02i.%i", Field(n, 600, kNoWrap), Field(n, 10, 60), Field(n, 1, 10));
  }
  if (highPrecision) {
    const std::int64_t n = RoundCount(size * 360000.0);
    return sign + Printf("%02i %02i %02i.%02i", Field(n, 360000, kNoWrap), Field(n, 6000, 60),
                         Field(n, 100, 60), Field(n, 1, 100));
  }
  const std::int64_t n = RoundCount(size * 36000.0);
  return sign + Printf("%02i %02i %02i.%i", Field(n, 36000, kNoWrap), Field(n, 600, 60),
                       Field(n, 10, 60), Field(n, 1, 10));
}

std::array<std::string, 3> SplitAtBlanks(const std::string& text) {
  std::array<std::string, 3> out;
  size_t field = 0;
  for (char c : text) {
    if (c == ' ') {
      if (++field == out.size()) break;
    } else {
      out[field] += c;
    }
  }
  return out;
}

struct ScannedNumber {
  double size = 0.0;
  bool negative = false;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number of a scan: its digits and dots, and whether a minus came right before it.
class NumberScanner {
 public:
  void Digit(char c) {
    if (current_.empty()) negative_ = mark_;
    current_ += c;
    lastWasDigit_ = true;
  }
  void Dot() {
    if (lastWasDigit_) current_ += '.';
    mark_ = false;
    lastWasDigit_ = false;
  }
  void Minus() {
    End();
    mark_ = true;
  }
  void Other() {
    End();
    mark_ = false;
  }
  std::vector<ScannedNumber> Finish() {
    End();
    return std::move(numbers_);
  }

 private:
  void End() {
    if (!current_.empty()) numbers_.push_back({ReadLeadingDouble(current_), negative_});
    current_.clear();
    lastWasDigit_ = false;
  }
  std::vector<ScannedNumber> numbers_;
  std::string current_;
  bool negative_ = false;
  bool mark_ = false;
  bool lastWasDigit_ = false;
};

std::vector<ScannedNumber> ScanNumbers(std::string_view text) {
  // The en dash in UTF-8, and as the single byte of the Windows Western code page.
  constexpr std::string_view kEnDash = "\xE2\x80\x93";
  NumberScanner scanner;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      scanner.Digit(c);
    } else if (c == '.') {
      scanner.Dot();
    } else if (c == '-' || c == '\x96') {
      scanner.Minus();
    } else if (text.substr(i, kEnDash.size()) == kEnDash) {
      scanner.Minus();
      i += kEnDash.size() - 1;
    } else {
      scanner.Other();
    }
  }
  return scanner.Finish();
}

double Signed(const ScannedNumber& first, double size) {
  return first.negative ? -size : size;
}

}  // namespace

std::string FormatSexagesimal(double angle, bool isRA, bool highPrecision, bool minutesOnly) {
  return isRA ? FormatRa(angle, highPrecision, minutesOnly)
              : FormatDec(angle, highPrecision, minutesOnly);
}

RaDecFields FormatRaDecFields(double ra, double dec) {
  const auto raFields = SplitAtBlanks(FormatSexagesimal(ra, true, false, false));
  const auto decFields = SplitAtBlanks(FormatSexagesimal(dec, false, false, false));
  return {raFields[0], raFields[1], raFields[2], decFields[0], decFields[1], decFields[2]};
}

std::array<std::string, 3> SplitSexagesimal(std::string_view text) {
  std::array<std::string, 3> out;
  std::string current;
  size_t field = 0;
  for (char c : text) {
    if (c == '\n' || c == '\r') break;
    if (c == ' ' || c == ':') {
      if (field < out.size()) out[field] = current;
      ++field;
      current.clear();
    } else if (current.size() < kMaxFieldChars) {
      current += c;
    }
  }
  if (!current.empty()) out[std::min(field, out.size() - 1)] = current;
  return out;
}

RaDec SexagesimalPartsToDegrees(double hours, double minutes, double seconds, double degrees,
                                double arcminutes, double arcseconds, bool negative) {
  double h = std::fabs(hours) + minutes / 60.0 + seconds / 3600.0;
  if (hours < 0.0) h = -h;
  double ra = std::fmod(h / 24.0 * 360.0 + 720.0, 360.0);
  if (ra < 0.0) ra += 360.0;
  const double dec = std::fabs(degrees) + arcminutes / 60.0 + arcseconds / 3600.0;
  return {ra, negative ? -dec : dec};
}

RaDec ParseRaDecText(std::string_view raText, std::string_view decText) {
  const auto ra = SplitSexagesimal(raText);
  const auto dec = SplitSexagesimal(decText);
  return SexagesimalPartsToDegrees(ReadLeadingDouble(ra[0]), ReadLeadingDouble(ra[1]),
                                   ReadLeadingDouble(ra[2]), ReadLeadingDouble(dec[0]),
                                   ReadLeadingDouble(dec[1]), ReadLeadingDouble(dec[2]),
                                   !decText.empty() && decText.front() == '-');
}

std::optional<RaDec> ParseCoordinatePair(std::string_view text) {
  const std::vector<ScannedNumber> n = ScanNumbers(text);
  switch (n.size()) {
    case 6:
      return RaDec{Signed(n[0], n[0].size + n[1].size / 60.0 + n[2].size / 3600.0) * 15.0,
                   Signed(n[3], n[3].size + n[4].size / 60.0 + n[5].size / 3600.0)};
    case 4:
      return RaDec{Signed(n[0], n[0].size + n[1].size / 60.0) * 15.0,
                   Signed(n[2], n[2].size + n[3].size / 60.0)};
    case 2: {
      const double ra = Signed(n[0], n[0].size);
      return RaDec{std::fabs(ra) < 24.0 ? ra * 15.0 : ra, Signed(n[1], n[1].size)};
    }
    default:
      return std::nullopt;
  }
}
