/*
 * Turns photo sets into the texts of a lightcurve legend. MakeLegendEntry gathers a set's dates
 * and codes, and BuildEntryLabels turns the entries into a map from label text to key under the
 * chosen grouping. Labels of single sets carry a hidden sort prefix, so they must go through
 * ShownLabel before being displayed. The graph settings decide grouping and short labels, the
 * legend options the date format.
 */
#include "lightcurves/legend_labels.h"

#include <algorithm>
#include <cmath>

#include "foundation/printf_text.h"
#include "lightcurves/lightcurve_codes.h"

namespace {

// Standard integer Julian-day-to-Gregorian conversion, then the day's fraction.
void CalendarOf(double jd, int out[6]) {
  // Julian days begin at noon; the half day moves the boundary to midnight. For 2458786.5, z is
  // 2458787 with no fraction, and the steps below give e = 11, day 30, month 10, year 2019.
  const double d = jd + 0.5;
  const long z = static_cast<long>(std::floor(d));
  double f = d - static_cast<double>(z);
  const long alpha = static_cast<long>((z - 1867216.25) / 36524.25);
  const long a = z + 1 + alpha - alpha / 4;
  const long b = a + 1524;
  const long c = static_cast<long>((b - 122.1) / 365.25);
  const long dd = static_cast<long>(365.25 * c);
  const long e = static_cast<long>((b - dd) / 30.6001);
  out[2] = static_cast<int>(b - dd - static_cast<long>(30.6001 * e));
  // Months are counted from March, so January and February arrive as e = 14 and 15 and belong to
  // the following year.
  out[1] = static_cast<int>(e < 14 ? e - 1 : e - 13);
  out[0] = static_cast<int>(out[1] > 2 ? c - 4716 : c - 4715);
  f *= 24.0;
  // Each part is cut off, not rounded, so 59.9 seconds shows as 59 and never as 60.
  out[3] = static_cast<int>(f);
  f = (f - out[3]) * 60.0;
  out[4] = static_cast<int>(f);
  out[5] = static_cast<int>((f - out[4]) * 60.0);
}

// The width needed for the largest set number, 3 for 120. Zero gives 1.
int Digits(std::int32_t n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

bool ShortLabels(const LightcurveGraphSettings& g) {
  return (g.legendFlags & kLegendShortLabels) != 0;
}

}  // namespace

LegendEntry MakeLegendEntry(const PhotoSet& set, std::int32_t symbolKey, std::int32_t setNumber,
                            double firstJd, double lastJd) {
  LegendEntry e;
  e.firstJd = firstJd;
  e.lastJd = lastJd;
  e.symbolKey = symbolKey;
  e.setNumber = setNumber;
  CalendarOf(firstJd, e.first);
  CalendarOf(lastJd, e.last);
  e.year = e.first[0];
  // Without metadata the station, designation, band and filter keep the defaults of LegendEntry.
  if (set.hasMetadata && set.metadata) {
    e.stationCode = FieldText(set.metadata->mpcCode);
    e.designation = FieldText(set.metadata->mpcDesig);
    e.bandCode = MagBandCode(FieldText(set.metadata->magBand));
    e.filterCode = FilterCode(FieldText(set.metadata->filter));
  }
  return e;
}

// Formats 0 to 4 show the first time alone, 5 to 7 the span from first to last; an unknown format
// gives an empty text.
std::string DateText(std::int32_t format, const LegendEntry& e) {
  const int* f = e.first;
  const int* l = e.last;
  switch (format) {
    case 0:
      return PrintfText("%04i/%02i/%02i", f[0], f[1], f[2]);
    case 1:
      return PrintfText("%02i/%02i", f[1], f[2]);
    case 2:
      return PrintfText("%02i:%02i", f[3], f[4]);
    case 3:
      return PrintfText("%02i:%02i:%02i", f[3], f[4], f[5]);
    case 4:
      return PrintfText("%02i/%02i %02i:%02i", f[1], f[2], f[3], f[4]);
    case 5:
      return PrintfText("%02i/%02i %02i:%02i - %02i/%02i %02i:%02i", f[1], f[2], f[3], f[4], l[1],
                        l[2], l[3], l[4]);
    case 6:
      return PrintfText("%02i:%02i - %02i:%02i", f[3], f[4], l[3], l[4]);
    case 7:
      return PrintfText("%02i:%02i:%02i - %02i:%02i:%02i", f[3], f[4], f[5], l[3], l[4], l[5]);
    default:
      return {};
  }
}

std::string FormatSetLabel(const LightcurveGraphSettings& g, const LightcurveLegendOptions& o,
                           std::int32_t largestSetNumber, const LegendEntry& e) {
  // The inner call builds the format itself: a largest number of 120 makes "%3i", so set 7 is
  // padded with two spaces and the numbers line up.
  const std::string number =
      PrintfText(PrintfText("%%%ii", Digits(largestSetNumber)).c_str(), e.setNumber);
  // Short labels are the bare number, whatever the date and UT options say.
  if (ShortLabels(g)) return number;
  std::string label = o.setNumberFirst ? number + " " : std::string();
  label += DateText(o.dateFormat, e);
  if (o.appendUt) label += " UT";
  return label;
}

std::map<std::string, std::int32_t> BuildEntryLabels(const LightcurveGraphSettings& g,
                                                     const LightcurveLegendOptions& o,
                                                     std::span<const LegendEntry> entries) {
  std::map<std::string, std::int32_t> labels;
  std::int32_t largest = 0;
  for (const LegendEntry& e : entries) largest = std::max(largest, e.setNumber);
  const bool shortLabels = ShortLabels(g);
  for (const LegendEntry& e : entries) {
    std::string text;
    std::int32_t key = 0;
    switch (g.legendGrouping) {
      case 0:
        // The map sorts by text, so the zero-padded number puts sets in number order instead of
        // date-text order, and keeps two sets with the same date apart. Set 7 becomes "$000007@#"
        // and its label.
        text = PrintfText("$%06i@#%s", e.setNumber, FormatSetLabel(g, o, largest, e).c_str());
        key = e.symbolKey;
        break;
      case 1:
        text = PrintfText(shortLabels ? "%s" : "%s filter", FilterName(e.filterCode).c_str());
        key = e.filterCode;
        break;
      case 2:
        text = PrintfText(shortLabels ? "%s" : "%s MagBand", MagBandName(e.bandCode).c_str());
        key = e.bandCode;
        break;
      case 3:
        text = PrintfText(shortLabels ? "%s" : "Stn %s", e.stationCode.c_str());
        key = StationCode(e.stationCode);
        break;
      case 4:
        text = e.designation;
        key = DesignationCode(e.designation);
        break;
      default:
        return labels;
    }
    // emplace keeps the first key for a text, so entries sharing a filter, band, station or
    // designation collapse into one label.
    labels.emplace(text, key);
  }
  return labels;
}

// Removes the sort prefix up to the first "@#"; a label without the prefix comes back unchanged.
std::string ShownLabel(const std::string& label) {
  if (label.empty() || label[0] != '$') return label;
  const std::size_t at = label.find("@#");
  return at == std::string::npos ? label : label.substr(at + 2);
}

// The years matter just for grouping by set: one year gives "Year: 2019", two give "Yr:
// 2019/2020". forPaint changes nothing but the text for an unknown grouping.
std::string LegendHeaderText(const LightcurveGraphSettings& g, int earliestYear, int latestYear,
                             bool forPaint) {
  if (g.legendFlags & kLegendHideTitle) return "Blank";
  switch (g.legendGrouping) {
    case 0:
      return earliestYear == latestYear ? PrintfText("Year: %i", earliestYear)
                                        : PrintfText("Yr: %i/%i", earliestYear, latestYear);
    case 1:
      return "Filter";
    case 2:
      return "MagBand";
    case 3:
      return "MPC Code";
    case 4:
      return "MPC Desig";
    default:
      return forPaint ? "?? Unknown ??" : "Label 1";
  }
}

std::string FitOrderText(int order) {
  // Number and suffix are joined first, so no space comes between them.
  return PrintfText("%s Order", PrintfText("%i%s", order, OrdinalSuffix(order)).c_str());
}
