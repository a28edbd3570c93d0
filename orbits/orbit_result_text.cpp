/*
 * Turns a decoded orbit result into the lines and cells of the orbit window, without reading files
 * or keeping state. OrbitTextLines joins the heading, elements and fit figures, while
 * SelectionTextLines branches on the number of selected records: a notice for none, details for
 * one, statistics for more. Dates go through RoundedDay before they are printed, so that a carry
 * reaches the month. Values the result marks as absent, by -1.0, 0, a negative number or 99.0
 * depending on the field, are left out or shown as n/a.
 */
#include "orbits/orbit_result_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace {

constexpr const char* kFindOrbAddress = "https://www.projectpluto.com/find_orb.htm";

// Floors the magnitude plus one half and puts the sign back: 12.5 gives 13 and -12.5 gives -13.
double RoundHalfAway(double v) {
  return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

// The calendar day of jd rounded to the given decimals of a day, so that printing it with
// those decimals never shows a day past the month's end.
CalendarDay RoundedDay(double jd, int decimals) {
  const double unit = std::pow(10.0, decimals);
  // Adding half a unit and cutting off below amounts to rounding, but the carry happens before the
  // split into month and day. At 6 decimals, a moment 1e-8 day before 1 February moves past
  // midnight and comes out as 1.000000 February, not as 32.000000 January.
  const auto day = JulianDateToCalendar(jd + 0.5 / unit);
  // A date that cannot be converted is printed from a default CalendarDay; the line is not
  // dropped.
  if (!day) return {};
  CalendarDay out = *day;
  // The extra 1e-4 of a unit keeps a product just below a whole number from losing a digit to
  // floor.
  out.day = std::floor(out.day * unit + 1e-4) / unit;
  return out;
}

// format has to take year, month and day in that order, and decimals has to match its precision.
// Day 31.96 rounded to 6 decimals stays 31.96, which %.1f would then show as 32.0.
std::string DateLine(const char* format, double jd, int decimals = 6) {
  const CalendarDay d = RoundedDay(jd, decimals);
  return PrintfText(format, d.year, d.month, d.day);
}

std::string ValueLine(const char* name, const OrbitSolution& s, OrbitElement e) {
  return PrintfText("%s=[%.8f] (%.8f)", name, s.values[e], s.sigmas[e]);
}

void AppendElements(const OrbitSolution& s, std::vector<std::string>& lines) {
  // The two lines appear as a pair, so a zero in either hides both.
  if (s.values[kElementP] != 0.0 && s.values[kElementM] != 0.0) {
    lines.push_back(ValueLine("P", s, kElementP));
    lines.push_back(ValueLine("M", s, kElementM));
  }
  // For n and a, a negative value means not applicable and zero is still printed; for Q further
  // down, zero is what hides the line.
  if (s.values[kElementN] >= 0.0) lines.push_back(ValueLine("n", s, kElementN));
  if (s.values[kElementA] >= 0.0) lines.push_back(ValueLine("a", s, kElementA));
  lines.push_back(ValueLine("e", s, kElementE));
  lines.push_back(ValueLine("q", s, kElementQ));
  if (s.values[kElementBigQ] != 0.0) lines.push_back(ValueLine("Q", s, kElementBigQ));
  lines.push_back(ValueLine("i", s, kElementI));
  lines.push_back(ValueLine("arg_peri", s, kElementPeri));
  lines.push_back(ValueLine("asc_node", s, kElementNode));
  lines.push_back(PrintfText("H=[%.2f]", s.h));
  lines.push_back(PrintfText("G=[%.2f]", s.g));
}

void AppendFit(const OrbitFitSummary& f, std::vector<std::string>& lines) {
  // Indexed in step with f.moids, so it needs an entry for each element there, in the same order:
  // index 2 is Earth.
  static constexpr const char* kMoids[] = {
      "MOID Mercury=[%.6f]", "MOID   Venus=[%.6f]", "MOID   Earth=[%.6f]", "MOID    Mars=[%.6f]",
      "MOID Jupiter=[%.6f]", "MOID  Saturn=[%.6f]", "MOID  Uranus=[%.6f]", "MOID Neptune=[%.6f]"};
  lines.push_back(PrintfText("RMS Residual=[%.5f]", f.rms));
  lines.push_back(PrintfText("Weighted RMS Residual=[%.4f]", f.weightedRms));
  lines.push_back(PrintfText("U=[%f]", f.u));
  // pNeo is a fraction and is shown in percent: 0.5 prints as 50.000.
  lines.push_back(PrintfText("P_NEO=[%.3f]", f.pNeo * 100.0));
  for (std::size_t i = 0; i < f.moids.size(); ++i)
    lines.push_back(PrintfText(kMoids[i], f.moids[i]));
}

std::string MagnitudeLine(const ResidualObs& o) {
  // The residual is observed minus computed, so 18.25 with a residual of -0.5 gives 18.75. With
  // the 99.0 that marks a missing magnitude the computed figure is still derived from it and
  // shown: 99.50.
  const double computed = o.magnitude - o.magnitudeResidual;
  if (o.magnitude < 99.0)
    return PrintfText("Magnitude: %.1f (computed=%.2f)", o.magnitude, computed);
  return PrintfText("Magnitude: n/a (computed=%.2f)", computed);
}

std::string DistanceLine(const ResidualObs& o) {
  // -1.0 marks an absent value. It is stored exactly in a double, so the direct comparison holds.
  // One missing angle hides both.
  if (o.elongation != -1.0 && o.phase != -1.0)
    return PrintfText("Delta=%.6f AU; r=%.6f AU; Elong=%.1f; Phase=%.1f", o.delta, o.r,
                      o.elongation, o.phase);
  return PrintfText("Delta=%.6f AU; r=%.6f AU", o.delta, o.r);
}

// An azimuth is shown only behind its own altitude. If both altitudes are absent the result is an
// empty string, which the caller still adds as a blank line.
std::string AltitudeLine(const ResidualObs& o) {
  std::string line;
  if (o.altitude != -1.0) {
    line = PrintfText("Obj alt %.1f", o.altitude);
    if (o.azimuth != -1.0) line += PrintfText("; Obj az %.1f", o.azimuth);
  }
  if (o.sunAltitude != -1.0) {
    line += PrintfText(line.empty() ? "Sun alt %.1f" : "; Sun alt %.1f", o.sunAltitude);
    if (o.sunAzimuth != -1.0) line += PrintfText("; Sun az %.1f", o.sunAzimuth);
  }
  return line;
}

// A null list means there are no codes to search, which gets a different message from a code the
// list does not contain.
std::string StationLine(const ResidualObs& o, const ObsCodeList* codes) {
  if (!codes) return "ObsCodes.htm file not found (unable to show observatory info)";
  if (const auto entry = FindObsCode(*codes, o.station))
    return PrintfText("[%s]", entry->name.c_str());
  return "Unrecognized observatory code; ObsCodes.htm may need updating.";
}

std::vector<std::string> ObservationDetails(const ResidualObs& o, const ObsCodeList* codes) {
  std::vector<std::string> lines;
  lines.push_back(PrintfText("Motion: %.2f arcmin/hr at PA=%.1f deg", o.rate, o.pa));
  lines.push_back(MagnitudeLine(o));
  lines.push_back(DistanceLine(o));
  // Absent timing or shift adds no line, so the box has between 5 and 7 lines. The timing sigma is
  // scaled by a million for its us unit: 0.0000025 prints as 2.5us.
  if (o.timing != -1.0)
    lines.push_back(
        PrintfText("Time (obs) %.7f +/- %.1fus", o.timing, o.timingSigma * 1'000'000.0));
  if (o.shift != -1.0) lines.push_back(PrintfText("Shift(obs) %f +/- %f", o.shift, o.shiftSigma));
  lines.push_back(AltitudeLine(o));
  lines.push_back(StationLine(o, codes));
  return lines;
}

// The mean and the deviation around it, dividing by the count.
std::pair<double, double> MeanAndDeviation(std::span<const ResidualObs* const> records,
                                           double ResidualObs::*field) {
  double sum = 0.0;
  for (const ResidualObs* r : records) sum += r->*field;
  // An empty list would divide zero by zero; the caller comes here with two records or more. For
  // 0.1 and 0.3 the mean is 0.2 and the deviation 0.1.
  const double n = static_cast<double>(records.size());
  const double mean = sum / n;
  double squares = 0.0;
  for (const ResidualObs* r : records) squares += (r->*field - mean) * (r->*field - mean);
  return {mean, std::sqrt(squares / n)};
}

// Works on its own copy of the pointers, so sorting leaves the caller's list order alone. Records
// with equal times stay in list order.
std::vector<std::string> SelectionSummary(std::vector<const ResidualObs*> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const ResidualObs* a, const ResidualObs* b) { return a->jd < b->jd; });
  // One maximum over both axes, ignoring sign: residuals of 0.3/-1.5 and 0.1/0.5 give 1.5.
  double largest = 0.0;
  for (const ResidualObs* r : records)
    largest = std::max({largest, std::fabs(r->raResidual), std::fabs(r->decResidual)});
  const auto [raMean, raDev] = MeanAndDeviation(records, &ResidualObs::raResidual);
  const auto [decMean, decDev] = MeanAndDeviation(records, &ResidualObs::decResidual);
  return {
      DateLine("First Selected Obs=[%i %02i %.6f]", records.front()->jd),
      DateLine(" Last Selected Obs=[%i %02i %.6f]", records.back()->jd),
      FormatTimespan(records.back()->jd - records.front()->jd, false) +
          PrintfText("; max residual = [%.3f]", largest),
      PrintfText("Mean RA residual = %6.3f +/- %.3f", raMean, raDev),
      PrintfText("Mean DE residual = %6.3f +/- %.3f", decMean, decDev),
  };
}

}  // namespace

std::string FormatResidual(double arcsec) {
  const double size = std::fabs(arcsec);
  const char sign = arcsec < 0 ? '-' : '+';
  // The unrounded size picks the precision, so 0.995 stays in the hundredths branch and prints as
  // 1.00+. The sign also comes from the raw value, which is why -0.004 shows as 0.00-.
  if (size >= 1.0) return PrintfText("%.1f%c", RoundHalfAway(size * 10.0) / 10.0, sign);
  return PrintfText("%.2f%c", RoundHalfAway(size * 100.0) / 100.0, sign);
}

std::string FormatResidualRa(double degrees) {
  // fmod keeps the sign of its first operand, so 40 full turns are added first; this covers inputs
  // down to -14400 degrees.
  const double normal = std::fmod(degrees + 14400.0, 360.0);
  // Rounding once to whole milliseconds lets a carry run through all fields: -0.001 degrees
  // becomes 359.999, then 86,399,760 ms, then 23 59 59.760. A value that rounds up to 24 hours is
  // taken back to 00 by the % 24 below.
  const auto ms = static_cast<std::int64_t>(normal / 15.0 * 3'600'000.0 + 0.5);
  return PrintfText("%02i %02i %02i.%03i", static_cast<int>(ms / 3'600'000 % 24),
                    static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60),
                    static_cast<int>(ms % 1000));
}

std::string FormatResidualDec(double degrees) {
  // Counts hundredths of an arcsecond, 360,000 to the degree, from the magnitude alone. The sign
  // is printed separately, since -0.5 has a degree field of 00 that could not carry it.
  const auto hundredths = static_cast<std::int64_t>(std::fabs(degrees) * 360'000.0 + 0.5);
  return PrintfText("%c%02i %02i %02i.%02i", degrees >= 0 ? '+' : '-',
                    static_cast<int>(hundredths / 360'000),
                    static_cast<int>(hundredths / 6000 % 60),
                    static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100));
}

std::string FormatResidualDate(double jd) {
  return DateLine("%i-%02i-%09.6f", jd);
}

std::string FormatTimespan(double days, bool bracketed) {
  // The limits are exclusive: exactly 60 minutes prints as 1.00 hours and exactly 72 hours as 3.00
  // days.
  if (days * 1440.0 < 60.0)
    return PrintfText(bracketed ? "Timespan=[%.2f minutes]" : "Timespan=%.2f minutes",
                      days * 1440.0);
  if (days * 24.0 < 72.0)
    return PrintfText(bracketed ? "Timespan=[%.2f hours]" : "Timespan=%.2f hours", days * 24.0);
  return PrintfText(bracketed ? "Timespan=[%.2f days]" : "Timespan=%.2f days", days);
}

std::vector<std::string> OrbitTextLines(const OrbitResult& result) {
  const OrbitSolution& s = result.solution;
  const OrbitFitSummary& f = result.summary;
  std::vector<std::string> lines = {
      PrintfText("[%s]", s.name.c_str()),
      PrintfText("From %i observations (used=%i)", f.residualCount, f.usedCount),
      DateLine(" First obs=[%i %02i %.6f]", f.firstJd),
      DateLine("  Last obs=[%i %02i %.6f]", f.lastJd),
      "  " + FormatTimespan(f.lastJd - f.firstJd, true),
      DateLine("Perihelion=[%i %02i %09.6f]", s.perihelionJd),
      DateLine("     Epoch=[%i %02i %04.1f]", s.epochJd, 1),
  };
  AppendElements(s, lines);
  AppendFit(f, lines);
  lines.push_back(std::string(45, '-'));
  lines.push_back("Orbit computation powered by Find_Orb:");
  lines.push_back(kFindOrbAddress);
  return lines;
}

std::vector<std::string> SelectionTextLines(std::span<const ResidualObs* const> selected,
                                            const ObsCodeList* codes) {
  // Handles the empty case first, because both paths below use front().
  if (selected.empty()) return {"No observation selected."};
  if (selected.size() == 1) return ObservationDetails(*selected.front(), codes);
  return SelectionSummary({selected.begin(), selected.end()});
}
