/*
 * Turns photometry sets into two kinds of text, a delimited table of date, magnitude and error and
 * a fixed-column report, and keeps the table's settings in a small binary file. Both texts walk
 * the sets in order, skip null ones and build one line per entry through a row function. The
 * settings steer the table alone; the report has a fixed date form and adds the offsets
 * regardless.
 */
#include "photometry/simple_export.h"

#include <cctype>
#include <cmath>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/precession.h"
#include "foundation/printf_text.h"
#include "foundation/sun_position.h"
#include "foundation/time_conversions.h"
#include "reports/observatory.h"
#include "reports/report_persons.h"

namespace {

constexpr std::size_t kSettingsBytes = 72;

std::string Signed3(double value) {
  return (value >= 0 ? "+" : "") + PrintfText("%.3f", value);
}

// An unknown delimiter gives an empty string without even a line end. SimpleExportText relies on
// that to detect the case in its header, and its rows then vanish.
std::string Join(int delimiter, const std::string& a, const std::string& b, const std::string& c) {
  static constexpr const char* kSeparators[] = {"\t", " ", ","};
  if (delimiter < 0 || delimiter > 2) return {};
  const std::string s = kSeparators[delimiter];
  return a + s + b + s + c + "\r\n";
}

// Rebuilds the calendar date and hour from the Julian date with integer arithmetic, because
// ComputeSunPosition takes those. Adding 0.5 makes the day start at midnight. For 2451545.0: j =
// 2451545, f = 2451596, ee = 9811839, g = 306 and h = 1532, which give day 1, month 1, year 2000
// and hour 12. The entry's timeOffset plays no part here; the caller adds it to the result.
double EntryHjd(const PhotoEntry& e) {
  const auto j = static_cast<long long>(e.jd + 0.5);
  const long long f = j + (((4 * j + 274277) / 146097) * 3) / 4;
  const long long ee = 4 * f + 5455;  // e = 4 (J + ...) + 5455, written through f
  const long long g = (ee % 1461) / 4, h = 5 * g + 2;
  const int day = static_cast<int>((h % 153) / 5 + 1);
  const int month = static_cast<int>(((h / 153 + 2) % 12) + 1);
  const int year = static_cast<int>(ee / 1461 - 4716 + (14 - month) / 12);
  const int hour = static_cast<int>((e.jd + 0.5 - static_cast<double>(j)) * 24.0);
  const auto sun = ComputeSunPosition(year, month, day, hour);
  // Without a Sun position the date stays uncorrected, so the caller still gets a usable number.
  if (!sun) return e.jd;
  const SkyPoint star = PrecessJ2000ToDate({e.ra, e.dec}, e.jd);
  return HeliocentricJulianDate(e.jd, star.ra, star.dec, sun->distance, sun->ra, sun->dec);
}

// Takes the first text that neither is empty nor starts with a space. With a designation of " "
// and an object number "433" the result is "433".
std::string Designation(const PhotoSet& set) {
  if (!set.metadata) return "NoLabel";
  for (const char* text :
       {set.metadata->mpcDesig, set.metadata->objectNumber, set.metadata->objectName})
    if (text[0] != '\0' && text[0] != ' ') return text;
  return "NoLabel";
}

std::string CatalogName(int code) {
  static constexpr const char* kNames[] = {"CMC15", "APASS", "UCAC4", "Gaia2", "Gaia3E", "ATLAS2"};
  return code >= 100 && code <= 105 ? kNames[code - 100] : "?";
}

}  // namespace

SimpleExportSettings LoadSimpleExportSettings() {
  SimpleExportSettings s;
  const auto bytes = ReadWholeFile(DataFolderFile(kSimpleExportSettingsFile), 4096);
  if (!bytes) return s;
  ByteReader in(*bytes);
  const auto version = in.Int32();
  // The size test covers the reads that follow, which are dereferenced unchecked. Delimiter and
  // date form are taken as stored, without a range check; the text functions have fallbacks for
  // unknown values.
  if (version == kSimpleExportVersion && in.remaining() >= kSettingsBytes) {
    s.applyOffsets = *in.Byte();
    s.normalizedMag = *in.Byte();
    in.Skip(2);
    s.delimiter = *in.Int32();
    s.dateForm = *in.Int32();
  } else if (version == kSimpleExportOldVersion && in.remaining() >= 8) {
    s.delimiter = *in.Int32();
    s.dateForm = *in.Int32();
  }
  return s;
}

bool SaveSimpleExportSettings(const SimpleExportSettings& s) {
  ByteWriter out;
  out.Int32(kSimpleExportVersion);
  out.Byte(s.applyOffsets);
  out.Byte(s.normalizedMag);
  out.Zeros(2);
  out.Int32(s.delimiter);
  out.Int32(s.dateForm);
  // The two flags, two padding bytes and two integers take 12 of the 72 bytes, so 60 zeros follow.
  // The loader requires the full length.
  out.Zeros(kSettingsBytes - 12);
  const std::string path = DataFolderFile(kSimpleExportSettingsFile);
  return !path.empty() && WriteFileAtomic(path, out.bytes());
}

std::string CheckSetsForExport(const PhotoSetList& sets) {
  if (sets.empty()) return std::string(kNoSetsText);
  if (!sets.front()) return std::string(kFirstSetInvalidText);
  return {};
}

std::string SimpleExportDateText(const PhotoEntry& e, int dateForm) {
  switch (dateForm) {
    case 0:
      return PrintfText("%f", e.jd + e.timeOffset);
    case 1:
      return PrintfText("%f", EntryHjd(e) + e.timeOffset);
    default: {
      double seconds = 0.0;
      // A date that cannot be converted counts as 0 seconds, leaving just the offset in the
      // output.
      if (!JulianDateToTime64(e.jd, seconds)) seconds = 0.0;
      // timeOffset is in days: 0.5 adds 43200 seconds.
      return PrintfText("%.2f", seconds + e.timeOffset * 86400.0);
    }
  }
}

std::string SimpleExportRow(const PhotoSet& set, const PhotoEntry& e,
                            const SimpleExportSettings& s) {
  // With a measured 12.3456, an entry offset of 0.25 and a set offset of -0.5, applying offsets
  // gives 12.0956, printed as +12.096.
  double mag = s.normalizedMag ? e.magReduced : e.magMeasured;
  if (s.applyOffsets) mag += e.magOffset + set.magOffset;
  return Join(s.delimiter, SimpleExportDateText(e, s.dateForm), Signed3(mag), Signed3(e.magError));
}

std::string SimpleExportText(const PhotoSetList& sets, const SimpleExportSettings& s) {
  const char* label = s.dateForm == 0   ? "JD"
                      : s.dateForm == 1 ? "HJD"
                      : s.dateForm == 2 ? "TS"
                                        : "UNKNOWN";
  std::string text = Join(s.delimiter, label, "MAG", "ERR");
  // For an unknown delimiter the header falls back to commas while the rows stay empty, so the
  // text is one line.
  if (text.empty()) text = std::string(label) + ",MAG,ERR\r\n";
  for (const auto& set : sets)
    if (set)
      for (const auto& entry : set->entries) text += SimpleExportRow(*set, *entry, s);
  return text;
}

std::string PhotReportRow(const PhotoSet& set, const PhotoEntry& e) {
  const std::string band = set.metadata ? set.metadata->magBand : "?";
  const std::string filter = set.metadata ? set.metadata->filter : "?";
  const std::optional<ObsRecord>& obs = e.obsRecord;
  const std::string snr = obs ? PrintfText("%.2f", obs->snr) : "?";
  // The zero point uses the measured magnitude without the offsets that the mag column includes:
  // -8.0 with a flux of 10000 gives -8 + 2.5 * 4 = 2.000.
  const std::string zero =
      obs ? PrintfText("%.3f", e.magMeasured + 2.5 * std::log10(obs->flux)) : "?";
  const std::string catalog = obs ? CatalogName(obs->catalog) : "Unknown";
  const std::string mag =
      PrintfText("%.3f %s", e.magOffset + e.magMeasured + set.magOffset, band.c_str());
  // The widths pad but do not cut, so a longer value pushes the later columns to the right.
  return PrintfText("%-15s %-9s %-3s %-7s %-9s %-7s %s\r\n",
                    PrintfText("%.6f", e.jd + e.timeOffset).c_str(), mag.c_str(), filter.c_str(),
                    snr.c_str(), zero.c_str(), catalog.c_str(), Designation(set).c_str());
}

std::string PhotReportText(const PhotoSetList& sets, const ReportPersons& persons,
                           const Observatory& observatory) {
  const std::string dashes(63, '-');
  const std::string email(FieldText(persons.contactEmail));
  std::string t =
      PrintfText("OBSERVER:    %s\r\n", std::string(FieldText(persons.observers)).c_str());
  const std::string contact(FieldText(persons.submitter));
  t += email.empty() ? PrintfText("CONTACT:     %s\r\n", contact.c_str())
                     : PrintfText("CONTACT:     %s [%s]\r\n", contact.c_str(), email.c_str());
  t += "TELESCOPE:   " + TelescopeSummary(observatory) + "\r\n";
  t += "EXPOSURE JD: Mid-exposure, not corrected for light time\r\n";
  t += dashes + "\r\n      JD         mag     Flt   SNR    ZeroPt      Cat   Design.\r\n" + dashes +
       "\r\n";
  for (const auto& set : sets)
    if (set)
      for (const auto& entry : set->entries) t += PhotReportRow(*set, *entry);
  return t + "----- end -----\r\n";
}

std::string TextExportPath(std::string_view chosen) {
  std::string lower(chosen);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = lower.find(".txt");
  // find returns the first match, so a name such as "x.txt.csv" fails the test and becomes
  // "x.txt.csv.txt". The test ignores case, but the returned name keeps the case chosen.
  if (at != std::string::npos && at + 4 == lower.size()) return std::string(chosen);
  return std::string(chosen) + ".txt";
}
