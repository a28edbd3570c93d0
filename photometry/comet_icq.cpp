/*
 * Builds one comet observation as a line of text in which a field is found by its column.
 * FormatIcqLine appends the fields strictly from left to right, so each helper has to return its
 * full width, with blanks or question marks where a value is absent; a short field would shift
 * everything after it. The designation, date, exposure, coma and tail texts come from helpers that
 * keep no state between calls. The catalog codes, image correction and tail are worked out by
 * separate functions, and the line takes such values from its inputs.
 */
#include "photometry/comet_icq.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace {

// The cast matters here and in the next two functions: the cctype calls are undefined for negative
// values, which a plain char can hold.
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsUpper(char c) {
  return std::isupper(static_cast<unsigned char>(c)) != 0;
}
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Finds the first four digits followed by a blank, so "C/2020 F3" gives 2. A year that ends the
// text does not count, and text shorter than five characters never enters the loop.
std::optional<std::size_t> YearPosition(std::string_view text) {
  for (std::size_t p = 0; p + 4 < text.size(); ++p)
    if (IsDigit(text[p]) && IsDigit(text[p + 1]) && IsDigit(text[p + 2]) && IsDigit(text[p + 3]) &&
        text[p + 4] == ' ')
      return p;
  return std::nullopt;
}

// The upper-case letters that end the text after its last '-'.
std::string Fragment(std::string_view text) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t dash = kNone, letter = kNone;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '-') {
      dash = k;
      // A later dash starts over, so letters seen before it are forgotten.
      letter = kNone;
    } else if (IsUpper(text[k])) {
      if (dash != kNone) letter = k;
    } else {
      // Any other character cancels the match, so the capitals must run to the end of the text:
      // "Y4-B" gives "B", "Y4-B2" gives nothing.
      dash = letter = kNone;
    }
  }
  if (dash == kNone || letter == kNone || letter <= dash) return {};
  return std::string(text.substr(dash + 1, letter - dash));
}

std::string Provisional(std::string text, std::size_t p) {
  std::erase(text, '_');
  const std::string fragment = Fragment(text);
  std::string digits;
  for (std::size_t k = p + 7; k < text.size() && IsDigit(text[k]); ++k) digits += text[k];
  std::string number = digits;
  // Numbers from 100 are packed into two characters, the tens as a letter: for 271, 27 + 55 is 82,
  // 'R', and the last digit makes "R1". Tens of 10 to 35 give 'A' to 'Z'.
  if (!digits.empty() && std::stoi(digits) >= 100) {
    const int n = std::stoi(digits);
    number = std::string(1, static_cast<char>(n / 10 + 55)) + digits.substr(2, 1);
  }
  const std::string half = text.size() > p + 6 ? text.substr(p + 5, 2) : text.substr(p + 5);
  const int year = std::stoi(text.substr(p, 4));
  std::string out =
      PrintfText("  %c%i%s%s", text.front() == 'P' ? 'P' : ' ', year, half.c_str(), number.c_str());
  if (!fragment.empty() && std::isalpha(static_cast<unsigned char>(fragment.front()))) {
    // The fragment letter belongs at index 10. "C/2019 Y4-B" first gives nine characters; resizing
    // adds NULs, the letter goes in last, and the padding then turns the NUL at index 9 into a
    // blank without touching the letter.
    out.resize(11, '\0');
    out[10] = Lower(fragment.front());
    PadIcqDesignation(out);
  }
  return out;
}

std::string Numbered(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size() && IsDigit(text[k])) ++k;
  // Without a leading number there is nothing to align, so the text is returned unchanged.
  if (k == 0) return std::string(text);
  const std::string_view digits = text.substr(0, k);
  const bool interstellar = k < text.size() && text[k] == 'I';
  const char fragment = k + 2 < text.size() && text[k + 1] == '-' ? text[k + 2] : '\0';
  std::string out(11, ' ');
  // Numbers are right-aligned in the first three columns: "73P-C" becomes a blank, "73", seven
  // blanks and "c" at index 10. Longer numbers start at the first column.
  const std::size_t start = k <= 3 ? 3 - k : 0;
  out.replace(start, k, digits);
  std::size_t end = start + k;
  if (interstellar) out[end++] = 'I';
  if (fragment != '\0') {
    out[10] = Lower(fragment);
    return out;
  }
  out.resize(end);
  return out;
}

// Each branch yields five characters up to 9999: " 0.40", " 4.0 ", "  25 ".
std::string ComaText(double diameter) {
  if (diameter < 0.5) return PrintfText(" %4.2f", diameter);
  if (diameter < 20) return PrintfText("%4.1f ", diameter);
  return PrintfText("%4.0f ", diameter);
}

std::string DateText(double seconds) {
  const auto whole = static_cast<std::int64_t>(std::floor(seconds));
  const std::tm* t = TimeToCalendarUtc(&whole);
  // The question marks take the same 14 characters as a real date.
  if (!t) return "???? ?? ??.?? ";
  double f = t->tm_hour / 24.0 + t->tm_min / 1440.0 + t->tm_sec / 86400.0;
  // Without the cap, the last minutes of a day would round up to the next one: 23:59:59 on the
  // 31st would print as 32.00.
  f = std::min(f, 0.99);
  return PrintfText("%i %02i %05.2f ", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday + f);
}

}  // namespace

// Blanks everything from the first NUL, or from the end of the text, up to index 9. Index 10 and
// beyond stay as they are, which Provisional relies on for its fragment letter.
void PadIcqDesignation(std::string& text) {
  const std::size_t end = std::min(text.find('\0'), text.size());
  if (end >= 10) return;
  if (text.size() < 10) text.resize(10, ' ');
  for (std::size_t k = end; k < 10; ++k) text[k] = ' ';
}

std::string FormatIcqDesignation(std::string_view text) {
  if (const auto p = YearPosition(text)) return Provisional(std::string(text), *p);
  return Numbered(text);
}

// Four characters for exposures up to 26999 s: 60 gives "a 60", 1500 gives "A500" and 2005 gives
// "B  5". The remainder is padded with blanks, not zeros.
std::string IcqExposureCode(double seconds) {
  const int e = static_cast<int>(seconds + 0.5);
  if (e < 1000) return PrintfText("a%3i", e);
  return PrintfText("%c%3i", static_cast<char>('A' + (e - 1000) / 1000), e % 1000);
}

IcqCatalogCodes IcqCatalogCodesFor(int catalogKind, int band) {
  // These two kinds have codes for three bands only; any other band returns the default value and
  // does not fall through to the general table.
  const bool gaia = catalogKind == 3 || catalogKind == 4;
  if (gaia) {
    switch (band) {
      case 108:
        return {"GG", 'C'};
      case 110:
        return {"RP", 'C'};
      case 111:
        return {"BP", 'C'};
      default:
        return {};
    }
  }
  switch (band) {
    case 100:
      return {"AB", 'D'};
    case 101:
      return {"AV", 'V'};
    case 102:
    case 105:
      return {"AR", 'k'};
    case 103:
    case 106:
      return {"AI", 'H'};
    case 104:
      return {"AG", 'V'};
    case 107:
      return {"AZ", 'H'};
    case 108:
    case 110:
    case 111:
      return {"A?", 'C'};
    case 109:
      return {"A?", 'U'};
    default:
      return {};
  }
}

int IcqImageCorrection(int calibrationChoice, std::optional<std::string_view> calstat) {
  // An explicit choice of 1 to 6 wins over the header text and maps to 0 to 5; only choice 0 looks
  // at calstat.
  if (calibrationChoice >= 1 && calibrationChoice <= 6) return calibrationChoice - 1;
  if (calibrationChoice != 0 || !calstat || calstat->empty()) return 0;
  const bool b = calstat->find('B') != std::string_view::npos;
  const bool d = calstat->find('D') != std::string_view::npos;
  const bool f = calstat->find('F') != std::string_view::npos;
  // With a dark, the bias letter makes no difference: "D" and "BD" both give 4, "BDF" gives 5.
  if (d) return f ? 5 : 4;
  if (f) return b ? 3 : 2;
  return b ? 1 : 0;
}

std::string IcqTailText(const std::optional<IcqTail>& tail) {
  std::string text = "        ";
  if (tail) {
    const double l = tail->lengthArcmin;
    // Lengths under 0.2 arcmin are written in arcseconds and those from 99 arcmin in degrees, so
    // 0.1 gives " 6.0s" and 120 gives " 2.00".
    const int p = tail->positionAngle;
    if (l < 0.2)
      text = PrintfText("%4.1fs%3i", l * 60.0, p);
    else if (l < 99)
      text = PrintfText("%4.1fm%3i", l, p);
    else
      text = PrintfText("%5.2f %3i", l / 60.0, p);
  }
  // The degree form is one character longer than the others; right-aligning to ten columns evens
  // that out.
  return PrintfText("%10s ", text.c_str());
}

std::optional<IcqTail> CometTailFromMarkers(const PixelPosition& from, const PixelPosition& to,
                                            double scale, const WCSSolution* solution) {
  // The position angle needs sky coordinates, so without a plate solution there is no tail.
  if (!solution) return std::nullopt;
  const SkyPosition a = solution->PixelToSky(from.x, from.y);
  const SkyPosition b = solution->PixelToSky(to.x, to.y);
  const SkyMotion motion = MotionRateAndPA(a.ra, a.dec, b.ra, b.dec, 100.0);
  if (motion.positionAngle > 900) return std::nullopt;
  // The length is the pixel distance times the scale, not the sky separation. The angle is cut,
  // not rounded, so 359.7 becomes 359 and not 360.
  return IcqTail{std::hypot(to.x - from.x, to.y - from.y) * scale / 60.0,
                 static_cast<int>(motion.positionAngle)};
}

std::string FormatIcqLine(const IcqLineInputs& in, const CometIcqSettings& icq) {
  const std::string object = FormatIcqDesignation(in.designation);
  // A designation with a fragment letter fills all eleven columns itself; a shorter one is padded
  // to ten and followed by a blank. Either way the date starts at the same column.
  std::string line = PrintfText(object.size() <= 10 ? "%-10s " : "%-10s", object.c_str());
  line += DateText(in.observationTime);
  const char method = icq.autoMethod || icq.method.empty() ? in.catalog.method : icq.method[0];
  line += PrintfText("%c%c ", in.extinctionCode, method);
  line += PrintfText("%4.1f ", in.cometMagnitude);
  line += in.catalog.code;
  if (in.site)
    line += PrintfText("%s%s%2i%s ", PrintfText("%5.1f", in.site->apertureMetres * 100.0).c_str(),
                       icq.telescopeCode.c_str(), in.site->focalRatio,
                       IcqExposureCode(in.cometExposure).c_str());
  else
    line += "???????????? ";
  line += PrintfText(" %s%c%s", ComaText(in.comaDiameter).c_str(), ' ', "  ");
  line += IcqTailText(in.tail);
  line += "ICQ XX ";
  line += PrintfText("%-5s", icq.observerCode.c_str());
  const bool sameExposure = in.starExposure == in.cometExposure;
  // Equal exposures leave the star code as four blanks, the width of a real code.
  const std::string starCode = sameExposure ? "    " : IcqExposureCode(in.starExposure);
  line += PrintfText("I %sC%sm", starCode.c_str(), PrintfText("%5.2f", in.comaDiameter).c_str());
  line += PrintfText("%s %s ", icq.cameraCode.c_str(), icq.chipCode.c_str());
  line += "VRN ";
  line += PrintfText("%i ", in.imageCorrection);
  // The count is capped at 9 to stay one digit, so 12 frames give "U9*".
  line += in.frameCount < 2 ? std::string("U1 ") : PrintfText("U%i*", std::min(in.frameCount, 9));
  // The lower limit makes a zero error print as 0.01 instead of 0.00.
  line += PrintfText("%4.2f ", std::max(0.01001, in.cometMagnitudeError));
  line += PrintfText("%4.1f ", in.referenceStarMagnitude);
  line += in.scale ? PrintfText("%4.1fs%4.1f ", *in.scale, *in.scale) : std::string("????????? ");
  // Remembers whether a location was written, since only then does the altitude comment need a
  // separator.
  bool located = false;
  if (icq.includeLocation && in.site) {
    line += PrintfText("Location: %s (MPC %s)", in.site->name.c_str(), in.site->mpcCode.c_str());
    located = true;
  }
  if (icq.includeAltitude)
    line += PrintfText("%sComment: Comet Alt. %.1f", located ? "; " : "", in.cometAltitude);
  return line + "\r\n";
}
