/*
 * Builds the text of the star information window from a catalog star or a variable star. Both
 * kinds begin with the same position header. A catalog star then gets its magnitudes and, when it
 * has a colour index, a spectral class and a temperature. Variable-star lines come from one
 * function, used for a variable star alone and for one matched to a catalog star.
 */
#include "viewer/star_info_text.h"

#include <array>

#include "astrometry/catalog_bands.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "viewer/star_color_table.h"

namespace {

// The temperature formula has a pole near -0.674, where 0.92 * bv + 0.62 becomes 0. At -0.66 it
// gives about 363600 K, which is the bound shown in the text.
constexpr double kHottestBv = -0.66;

constexpr std::array<SpectralClassEntry, 12> kSpectralClasses = {{
    {-0.30, "B0"},
    {-0.16, "B5"},
    {0.00, "A0"},
    {0.14, "A5"},
    {0.31, "F0"},
    {0.43, "F5"},
    {0.59, "G0"},
    {0.66, "G5"},
    {0.82, "K0"},
    {1.15, "K5"},
    {1.41, "M0"},
    {1.61, "M5"},
}};

struct BandLine {
  int slot;
  const char* label;
};

// The order here is the order of the lines in the window, whatever order the bands were set in.
constexpr std::array<BandLine, 12> kBandLines = {{
    {kSlotU, "U"},
    {kSlotB, "B"},
    {kSlotV, "V"},
    {kSlotR, "R"},
    {kSlotI, "I"},
    {kSlotg, "SG"},
    {kSlotr, "SR"},
    {kSloti, "SI"},
    {kSlotz, "SZ"},
    {kSlotBP, "BP"},
    {kSlotG, "G"},
    {kSlotRP, "RP"},
}};

std::string PositionHeader(std::string_view catalog, double ra, double dec) {
  return "Catalog=[" + std::string(catalog) +
         "]\r\nRA= " + FormatSexagesimal(ra, true, false, false) +
         "\r\nDE=" + FormatSexagesimal(dec, false, false, false) + "\r\n";
}

// zeroUnknown: 0 stands for a value the source did not give.
std::string RangeLine(const char* key, const std::optional<double>& value, bool zeroUnknown) {
  if (!value || (zeroUnknown && *value == 0.0)) return std::string(key) + ": Unknown\r\n";
  return PrintfText("%s: %.3f\r\n", key, *value);
}

}  // namespace

std::span<const SpectralClassEntry> SpectralClassTable() {
  return kSpectralClasses;
}

std::string_view SpectralClassOf(std::span<const SpectralClassEntry> table, double bv) {
  const auto index = NearestBvEntry(table, bv);
  return index ? table[*index].name : "???";
}

std::string TemperatureLine(double bv) {
  // The negated comparison also sends a NaN here, since any comparison with NaN is false.
  if (!(bv > kHottestBv)) return "Temperature: >363000 K\r\n";
  const double b = 0.92 * bv;
  // For 0.656, b is about 0.6035, and 4600 * (0.4341 + 0.8173) gives 5757 K.
  const double kelvin = 4600.0 * (1.0 / (b + 1.7) + 1.0 / (b + 0.62));
  return PrintfText("Temperature: %.0f K\r\n", kelvin);
}

// A 0 stands for a value that was not given. m1 is the bright end of the range; m2 is the faint
// end or the amplitude. The tests for 0 come first so that no sum or difference is formed from a
// missing value. With both present, 12.5 and an amplitude of 0.8 give a minimum of 13.3, while
// 11.0 and 12.5 give an amplitude of 1.5.
VariableMagnitudes VariableStarMagnitudes(double m1, double m2, bool m2IsAmplitude) {
  if (m1 == 0.0 && m2IsAmplitude) return {std::nullopt, std::nullopt, m2};
  if (m1 == 0.0) return {m2, std::nullopt, std::nullopt};
  if (m2 == 0.0) return {std::nullopt, m1, std::nullopt};
  if (m2IsAmplitude) return {m1 + m2, m1, m2};
  return {m2, m1, m2 - m1};
}

std::string VariableStarLines(const VariableStar& star) {
  std::string text;
  if (star.period != 0.0) {
    text += PrintfText("Period: %.3f days\r\n", star.period);
    text += PrintfText("Period: %.3f hours\r\n", star.period * 24.0);
  } else {
    text += "Period: Unknown\r\n";
  }
  const VariableMagnitudes range =
      VariableStarMagnitudes(star.magnitudeMax, star.magnitudeMin, star.minIsAmplitude);
  // Only the minimum can come back as a 0 that means unknown, when both values are 0. An amplitude
  // of 0 is real when the two magnitudes are equal, so it is printed.
  text += RangeLine("MagMin", range.minimum, true);
  text += RangeLine("MagMax", range.maximum, false);
  text += RangeLine("Amplitude", range.amplitude, false);
  return text + "Name: [" + star.name + "]\r\n";
}

std::string StarCatalogName(int code) {
  return code >= kCatalogCmc15 && code <= kCatalogAtlas ? GetCatalogName(code) : "?";
}

double StarColorIndex(const CatalogStar& star) {
  // The flag decides, not the band values, so callers have to expect kNoColorIndex as a result.
  if (!(star.flags & kStarHasBV)) return kNoColorIndex;
  return star.Band(kSlotB) - star.Band(kSlotV);
}

StarInfoTexts CatalogStarTexts(const CatalogStar& star, double bv, double selectedMagnitude,
                               const VariableStar* variable) {
  StarInfoTexts texts;
  texts.left = PositionHeader(StarCatalogName(star.kind), star.ra, star.dec);
  const bool hasBands = star.flags & kStarInMagnitudeLimits;
  const bool hasBv = star.flags & kStarHasBV;
  if (hasBands) {
    for (const BandLine& band : kBandLines)
      if (star.bandMilli[band.slot] != 0)
        texts.left += PrintfText("\r\nMag(%2s)=[%7.3f]", band.label, star.Band(band.slot));
    if (hasBv) {
      texts.left += PrintfText("\r\n  (B-V)=[%7.3f]", bv);
      texts.hasStarColor = true;
      texts.starBV = bv;
    }
    texts.right = PrintfText("Mag(selected band): %.3f\r\n", selectedMagnitude);
  } else {
    texts.left += PrintfText("Mag(model fit)=%.3f", star.magnitude);
    texts.right = "[Star only used for astrometry]\r\n" +
                  PrintfText("Mag(model fit): %.3f\r\n", star.magnitude);
  }
  texts.left += "\r\n";
  // Class and temperature depend on the colour flag alone, whereas the place on the colour strip
  // is set only for a star that also has its bands listed.
  if (hasBv) {
    texts.right +=
        "Classification: " + std::string(SpectralClassOf(SpectralClassTable(), bv)) + "\r\n";
    texts.right += TemperatureLine(bv);
  }
  if (variable) texts.right += VariableStarLines(*variable);
  return texts;
}

StarInfoTexts VariableStarTexts(const VariableStar& star) {
  StarInfoTexts texts;
  texts.left = PositionHeader("VSX", star.ra, star.dec) + "\r\n";
  texts.right = VariableStarLines(star);
  return texts;
}
