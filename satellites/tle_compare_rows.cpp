#include "satellites/tle_compare_rows.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"

namespace {

std::string UtcText(double seconds) {
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(seconds));
  const std::tm* t = TimeToCalendarUtc(&whole);
  if (!t) return {};
  return PrintfText("%i-%02i-%02iT%02i:%02i:%02i", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                    t->tm_hour, t->tm_min, t->tm_sec);
}

}  // namespace

std::string TleCompareCoordText(double ra, double dec) {
  return "(" + FormatSexagesimal(ra, true, false, false) + ", " +
         FormatSexagesimal(dec, false, false, false) + ")";
}

std::array<std::string, kTleCompareColumns> TleCompareRowTexts(const TleCompareRow& row,
                                                               int index) {
  return {PrintfText("%i", index + 1),
          UtcText(row.time1),
          PrintfText("%.1f", row.elapsed / 60.0),
          TleCompareCoordText(row.ra1, row.dec1),
          TleCompareCoordText(row.ra2, row.dec2),
          PrintfText("%.1f", row.separation / 60.0),
          PrintfText("%.1f", row.distance)};
}

std::string TleCompareSummaryText(const TleCompareSummary& s) {
  if (!s.found)
    return "24-hour comparison not available (may need a longer duration; try 72 hours)";
  const char* format =
      s.timeDifference >= 0.0
          ? "@24-hour: Coord2 is %.1f min late; dist=[%.2f] arcmin (M1=[%.1f@%.1f] "
            "M2=[%.1f@%.1f]); dist@sametime=[%.2f] arcmin"
          : "@24-hour: Coord2 is %.1f min early; dist=[%.2f] arcmin (M1=[%.1f@%.1f] "
            "M2=[%.1f@%.1f]); dist@sametime=[%.2f] arcmin";
  return PrintfText(format, std::fabs(s.timeDifference) / 60.0, s.separation / 60.0, s.rate1, s.pa1,
                    s.rate2, s.pa2, s.sameTimeSeparation / 60.0);
}
