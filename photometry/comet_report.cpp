/*
 * Builds the whole comet report as one string and hands it over for writing. FormatFocasReport
 * appends the sections in a fixed order: name, optional ICQ line, station and catalog, square
 * apertures, Af(rho), growth curve. Two flags choose the growth table's layout, and GrowthLayout
 * and GrowthRow must be given the same pair. The numbers are printed as supplied, apart from
 * rounding and the logarithm derived here.
 */
#include "photometry/comet_report.h"

#include <cmath>
#include <cstdint>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "photometry/comet_icq.h"

namespace {

// Heading, rule and printf format of one table variant; a changed column width has to be carried
// through all three.
struct Growth {
  const char* columns;
  const char* rule;
  const char* row;
};

// Each format's conversions must match in number and order the values GrowthRow passes for the
// same flags. The magnitude error comes before the flux when both are shown.
Growth GrowthLayout(bool error, bool flux) {
  if (error && flux)
    return {
        "Radius(px)  Radius(arcmin)   Radius(KM)  Afrho(CM)     +/-    Afrho(10k)     +/-    "
        "Mag   Mag_Err Flux\r\n",
        "----------+----------------+-----------+-----------+--------+------------+--------+-"
        "-----+-------+--------\r\n",
        "%10.2f %16.2f %11.2f %11.2f   %6.2f %12.2f %8.2f %6.2f %7.3f  %7.1f\r\n"};
  if (error)
    return {
        "Radius(px)  Radius(arcmin)   Radius(KM)  Afrho(CM)     +/-    Afrho(10k)     +/-    "
        "Mag   Mag_Err\r\n",
        "----------+----------------+-----------+-----------+--------+------------+--------+-"
        "-----+-------\r\n",
        "%10.2f %16.2f %11.2f %11.2f   %6.2f %12.2f %8.2f %6.2f %7.3f\r\n"};
  if (flux)
    return {
        "Radius(px)  Radius(arcmin)   Radius(KM)  Afrho(CM)     +/-    Afrho(10k)     +/-    "
        "Mag   Flux\r\n",
        "----------+----------------+-----------+-----------+--------+------------+--------+-"
        "-----+--------\r\n",
        "%10.2f %16.2f %11.2f %11.2f   %6.2f %12.2f %8.2f %6.2f %7.1f\r\n"};
  return {
      "Radius(px)  Radius(arcmin)   Radius(KM)  Afrho(CM)     +/-    Afrho(10k)     +/-    "
      "Mag  \r\n",
      "----------+----------------+-----------+-----------+--------+------------+--------+---"
      "---\r\n",
      "%10.2f %16.2f %11.2f %11.2f   %6.2f %12.2f %8.2f %6.2f\r\n"};
}

struct Stamp {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
};

Stamp StampOf(double seconds) {
  // Rounds down also before 1970: -0.5 becomes -1, the last second of 1969, where a plain cast
  // would give 0.
  const auto whole = static_cast<std::int64_t>(std::floor(seconds));
  const std::tm* t = TimeToCalendarUtc(&whole);
  // A time that cannot be converted leaves all fields zero, and the report prints 00/00/0 00:00:00
  // instead of failing.
  if (!t) return {};
  // The calendar structure counts months from 0 and years from 1900, so March 2024 arrives as 2
  // and 124.
  return {t->tm_mday, t->tm_mon + 1, t->tm_year + 1900, t->tm_hour, t->tm_min, t->tm_sec};
}

std::string GrowthRow(const char* format, const ComaGrowthPoint& p, bool error, bool flux) {
  if (error && flux)
    return PrintfText(format, p.radiusPx, p.radiusArcmin, p.radiusKm, p.afrho, p.afrhoError,
                      p.afrho10k, p.afrho10kError, p.magnitude, p.magnitudeError, p.flux);
  if (error)
    return PrintfText(format, p.radiusPx, p.radiusArcmin, p.radiusKm, p.afrho, p.afrhoError,
                      p.afrho10k, p.afrho10kError, p.magnitude, p.magnitudeError);
  if (flux)
    return PrintfText(format, p.radiusPx, p.radiusArcmin, p.radiusKm, p.afrho, p.afrhoError,
                      p.afrho10k, p.afrho10kError, p.magnitude, p.flux);
  return PrintfText(format, p.radiusPx, p.radiusArcmin, p.radiusKm, p.afrho, p.afrhoError,
                    p.afrho10k, p.afrho10kError, p.magnitude);
}

}  // namespace

std::string FocasNameLine(std::string_view number, std::string_view name) {
  // Each part is cut to 255 bytes before joining. In the single-part case below, n + m works
  // because one of them is empty.
  const std::string n(number.substr(0, 255)), m(name.substr(0, 255));
  if (!n.empty() && !m.empty()) return n + " (" + m + ")\r\n";
  if (!n.empty() || !m.empty()) return n + m + "\r\n";
  return "Unspecified comet name.\r\n";
}

std::string_view FocasCatalogName(int kind) {
  constexpr std::string_view kNames[] = {"CMC15",    "APASS",     "UCAC4",
                                         "Gaia DR2", "Gaia EDR3", "ATLAS2"};
  // The range test guards the array index, and its 6 must follow the length of the list.
  return kind >= 0 && kind < 6 ? kNames[kind] : "?";
}

std::string FormatFocasReport(const FocasReportInputs& in) {
  std::string t = FocasNameLine(in.number, in.name);
  // The template goes in only together with a line, directly above it, so that the columns can be
  // read off.
  if (in.icqLine) t += "ICQ line:\r\n" + std::string(kIcqTemplateLine) + *in.icqLine;
  t += "\r\nCOD " + in.mpcCode + "\r\nOBS\r\n";
  t += PrintfText("CATALOG: %s - BAND: %s (Sun Mag=%.2f)\r\n", in.catalogName.c_str(),
                  in.bandLetter.c_str(), in.sunMagnitude);
  const Stamp s = StampOf(in.observationTime);
  // These pointers borrow from in, whose strings stay unchanged until the function returns.
  const char* d = in.designation.c_str();
  const char* code = in.mpcCode.c_str();
  const auto& q = in.squares;
  t += "\r\n                                   10x10  20x20  30x30  40x40  50x50  60x60   RSR   FC "
       "  COD\r\n"
       "COMET         UTC                    +/-    +/-    +/-    +/-    +/-    +/-     N  FWHM  "
       "CAT\r\n"
       "------------  -------------------  -----  -----  -----  -----  -----  -----  ----  ----  "
       "---\r\n";
  t += PrintfText(
      "%-13s %02i/%02i/%i %02i:%02i:%02i  %5.2f  %5.2f  %5.2f  %5.2f  %5.2f  %5.2f "
      "%5.1f  %4.1f  %s\r\n",
      d, s.day, s.month, s.year, s.hour, s.minute, s.second, q[0].magnitude, q[1].magnitude,
      q[2].magnitude, q[3].magnitude, q[4].magnitude, q[5].magnitude, in.rsr, in.fc, code);
  // The starred row reuses the columns above for other values: errors under the magnitudes, the
  // frame count under RSR, the FWHM under FC, and the catalog's first three letters under the
  // station code, "APA" for APASS.
  t += PrintfText(
      "%-13s %02i/%02i/%i %02i:%02i:%02i* %5.2f  %5.2f  %5.2f  %5.2f  %5.2f  %5.2f  "
      "%4i  %4.1f  %s\r\n",
      d, s.day, s.month, s.year, s.hour, s.minute, s.second, q[0].error, q[1].error, q[2].error,
      q[3].error, q[4].error, q[5].error, in.frameCount, in.fwhm,
      in.catalogName.substr(0, 3).c_str());
  t += "\r\n                                                                     AFRHO         "
       "LOG\r\n"
       "COMET         UTC                   DELTA    r     AP \"   MAG   RSR    CM    +/-  AFRHO  "
       "OBS\r\n"
       "------------  -------------------   -----  -----  -----  -----  ---  -----  ----  -----  "
       "---\r\n";
  // Below 1 the logarithm would be negative, and at 0 minus infinity, so 0.001 is printed instead.
  // 2500.4 gives 3.398.
  const double log = in.cm >= 1.0 ? std::log10(in.cm) : 0.001;
  // This table has an integer RSR column: adding 0.5 before the cast rounds 41.6 to 42, while the
  // first table shows 41.6. The cast cuts toward zero, so this rounds properly just for values
  // that are not negative.
  t += PrintfText(
      "%-13s %02i/%02i/%i %02i:%02i:%02i   %5.2f  %5.2f  %5.2f  %5.2f  %3i %6.0f "
      "%5.0f  %5.3f  %s\r\n",
      d, s.day, s.month, s.year, s.hour, s.minute, s.second, in.earthDistance, in.sunDistance,
      in.ap, in.mag, static_cast<int>(in.rsr + 0.5), in.cm, in.cmError, log, code);
  // Chosen once for heading and rows alike. An empty growth list still leaves the heading and rule
  // in the report.
  const Growth g = GrowthLayout(in.includeMagError, in.includeFlux);
  t += "\r\n";
  t += g.columns;
  t += g.rule;
  for (const ComaGrowthPoint& p : in.growth)
    t += GrowthRow(g.row, p, in.includeMagError, in.includeFlux);
  return t;
}

std::string FocasResultsPath() {
  return DataFolderFile("/comet_photometry_results_focas_format.txt");
}

// A returned value means failure, so testing the result for true asks whether there was an error.
std::optional<std::string> WriteFocasReport(std::string_view path, std::string_view text) {
  return WriteWholeFile(path, text, "Failed to open FoCAS report file for writing (1).");
}
