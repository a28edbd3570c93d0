#include "viewer/marker_info.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "foundation/number_text.h"
#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "imagemodel/wcs_solution.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr const char* kNotDefined = "<not defined>\r\n";

bool BothSet(const MarkerInfoContext& c) {
  return c.marker1.isSet != 0 && c.marker2.isSet != 0;
}

std::optional<SkyPosition> SkyOf(const MarkerInfoContext& c, double x, double y) {
  if (!c.plate) return std::nullopt;
  return c.plate->PixelToSky(x, y);
}

std::string SkyLines(const MarkerInfoContext& c, double x, double y) {
  const std::optional<SkyPosition> sky = SkyOf(c, x, y);
  if (!sky) return "RA=[ no wcs ]\r\nDE=[ no wcs ]\r\n";
  return "RA= " + MarkerRaText(sky->ra) + "\r\nDE=" + MarkerDecText(sky->dec) + "\r\n";
}

std::string PositionLines(const MarkerInfoContext& c, double x, double y) {
  return PrintfText("XY=(%.2f, %.2f)\r\n", x, y) + SkyLines(c, x, y);
}

// A moment as year, month and day with fraction at the report precision, rounded to the printed
// digits before the day is taken.
std::string CalendarDayText(double t, int precision) {
  ObservationTiming passed;
  passed.reportPrecision = precision;
  return FormatMpcObsDate(t, t, 0.0, 0.0, ObservationTiming{}, true, passed).value_or("");
}

double MeanMidTime(const MarkerInfoContext& c) {
  const StreakShifts s = MarkerStreakShifts(c);
  return (MarkerMidTime(c.marker1, s.first, c) + MarkerMidTime(c.marker2, s.second, c)) / 2;
}

// Seconds per pixel along one axis; 0 without motion along it.
double RateOf(double seconds, double pixels) {
  return pixels != 0.0 ? seconds / pixels : 0.0;
}

}  // namespace

StreakShifts MarkerStreakShifts(const MarkerInfoContext& c) {
  const ViewerMarker& a = c.marker1;
  const ViewerMarker& b = c.marker2;
  if (!BothSet(c) || a.indexFirst != b.indexFirst || a.indexLast != b.indexLast) return {};
  const double exposure = (a.exposureFirst + a.exposureLast) / 2;
  return {-exposure / 2, exposure / 2};
}

double MarkerMidTime(const ViewerMarker& m, double shift, const MarkerInfoContext& c) {
  return ComputeObservationMidTime(m.timeFirst + shift, m.timeLast + shift, m.exposureFirst,
                                   m.exposureLast, c.timing, c.stackedSet, c.timing);
}

double MarkerElapsedSeconds(const MarkerInfoContext& c) {
  const StreakShifts s = MarkerStreakShifts(c);
  return std::fabs(MarkerMidTime(c.marker2, s.second, c) - MarkerMidTime(c.marker1, s.first, c));
}

std::string MarkerRaText(double ra) {
  return FormatSexagesimal(ra, true, false, false);
}

std::string MarkerDecText(double dec) {
  return FormatSexagesimal(dec, false, false, false);
}

std::string MarkerBoxText(const ViewerMarker& m, double shift, const MarkerInfoContext& c) {
  if (m.isSet == 0) return "<not set>\r\n";
  const std::string date =
      FormatMpcObsDate(m.timeFirst + shift, m.timeLast + shift, m.exposureFirst, m.exposureLast,
                       c.timing, c.stackedSet, c.timing)
          .value_or("");
  return PositionLines(c, m.x, m.y) + "DATE=" + date + "\r\n";
}

std::string MidpointBoxText(const MarkerInfoContext& c) {
  if (!BothSet(c)) return kNotDefined;
  const double x = (c.marker1.x + c.marker2.x) / 2, y = (c.marker1.y + c.marker2.y) / 2;
  return PositionLines(c, x, y) +
         "DATE=" + CalendarDayText(MeanMidTime(c), c.timing.reportPrecision) + "\r\n";
}

std::string DistanceBoxText(const MarkerInfoContext& c) {
  if (!BothSet(c)) return kNotDefined;
  const ViewerMarker& a = c.marker1;
  const ViewerMarker& b = c.marker2;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double pixels = std::sqrt(dx * dx + dy * dy);
  std::string text = PrintfText("Pixels=%.2f\r\ndX=%.2f\r\ndY=%.2f\r\n", pixels, dx, dy);
  const std::optional<SkyPosition> s1 = SkyOf(c, a.x, a.y), s2 = SkyOf(c, b.x, b.y);
  if (!s1 || !s2) return text + "Arcseconds=[ no wcs ]\r\ndRA=[ no wcs ]\r\ndDE=[ no wcs ]\r\n";
  const double arcsec =
      pixels == 0.0 ? 0.0 : AngularSeparationArcsec(s1->ra, s1->dec, s2->ra, s2->dec);
  return text + PrintfText("Arcseconds=%.2f\r\ndRA=%.2f\r\ndDE=%.2f\r\n", arcsec,
                           (s2->ra - s1->ra) * 3600.0, (s2->dec - s1->dec) * 3600.0);
}

std::string TimeElapsedBoxText(const MarkerInfoContext& c) {
  if (!BothSet(c)) return kNotDefined;
  const double t = MarkerElapsedSeconds(c);
  // Split after rounding to the printed hundredths, so that no field reads 60.
  const double shown = std::round(t * 100.0) / 100.0;
  const int h = static_cast<int>(shown / 3600.0);
  const int m = static_cast<int>((shown - 3600.0 * h) / 60.0);
  const double s = shown - 3600.0 * h - 60.0 * m;
  return PrintfText("HH:MM:SS=\r\n%02i:%02i:%05.2f\r\n\r\n", h, m, s) +
         PrintfText("  Total Hours=%.2f\r\n", t / 3600.0) +
         PrintfText("Total Minutes=%.2f\r\n", t / 60.0) + PrintfText("Total Seconds=%.2f\r\n", t);
}

std::string MotionBoxText(const MarkerInfoContext& c) {
  if (!BothSet(c)) return kNotDefined;
  const ViewerMarker& a = c.marker1;
  const ViewerMarker& b = c.marker2;
  const double t = MarkerElapsedSeconds(c);
  const double dx = b.x - a.x, dy = b.y - a.y;
  std::string text = dx == 0.0 ? std::string("Sec/Pixel(X)=None\r\n")
                               : PrintfText("Sec/Pixel(X)=%.3f\r\n", t / dx);
  text += dy == 0.0 ? std::string("Sec/Pixel(Y)=None\r\n")
                    : PrintfText("Sec/Pixel(Y)=%.3f\r\n", t / dy);
  const std::optional<SkyPosition> s1 = SkyOf(c, a.x, a.y), s2 = SkyOf(c, b.x, b.y);
  if (!s1 || !s2) return text + "Speed=[ no wcs ]\r\n   PA=[ no wcs ]\r\n";
  SkyMotion motion;
  if (t != 0.0) motion = MotionRateAndPA(s1->ra, s1->dec, s2->ra, s2->dec, t);
  return text + PrintfText("Speed=%.2f \"/min\r\n", motion.rate) +
         PrintfText("   PA=%.2f deg\r\n", motion.positionAngle);
}

std::optional<ViewPoint> PredictMarkerPosition(const MarkerInfoContext& c, double hours) {
  if (!BothSet(c)) return std::nullopt;
  const ViewerMarker& a = c.marker1;
  const ViewerMarker& b = c.marker2;
  const double t = MarkerElapsedSeconds(c);
  const double rateX = RateOf(t, b.x - a.x), rateY = RateOf(t, b.y - a.y);
  const double seconds = hours * 3600.0;
  return ViewPoint{rateX != 0.0 ? b.x + seconds / rateX : b.x,
                   rateY != 0.0 ? b.y + seconds / rateY : b.y};
}

std::string PredictionBoxText(const MarkerInfoContext& c, double hours) {
  if (c.marker1.isSet == 0) return "Marker 1 not defined.";
  if (c.marker2.isSet == 0) return "Marker 2 not defined.";
  const ViewPoint p = *PredictMarkerPosition(c, hours);
  return PositionLines(c, p.x, p.y);
}

PredictionDate PredictionDateTexts(const MarkerInfoContext& c, double hours) {
  if (c.marker2.isSet == 0) return {"<NotSet>", "<NotSet>", "<NotSet>"};
  const double t = MarkerMidTime(c.marker2, 0.0, c) + hours * 3600.0;
  if (!IsCalendarTime(t)) return {};
  // Thousandths of a day, rounded before the date is taken.
  const auto units = static_cast<std::int64_t>(std::llround(t / (kSecondsPerDay / 1000.0)));
  std::int64_t days = units / 1000, rest = units % 1000;
  if (rest < 0) {
    rest += 1000;
    --days;
  }
  const std::int64_t dayStart = days * static_cast<std::int64_t>(kSecondsPerDay);
  const std::tm* calendar = TimeToCalendarUtc(&dayStart);
  if (!calendar) return {};
  return {PrintfText("%i", calendar->tm_year + 1900), PrintfText("%i", calendar->tm_mon + 1),
          PrintfText("%.3f", calendar->tm_mday + static_cast<double>(rest) / 1000.0)};
}

std::optional<double> HoursOfPredictionDate(const MarkerInfoContext& c, std::string_view year,
                                            std::string_view month, std::string_view day) {
  if (c.marker2.isSet == 0) return std::nullopt;
  const double dayValue = ReadLeadingDouble(day);
  if (!std::isfinite(dayValue) || std::fabs(dayValue) > 1e6) return std::nullopt;
  const int wholeDay = static_cast<int>(dayValue);
  const double hoursOfDay = (dayValue - wholeDay) * 24.0;
  const int hour = static_cast<int>(hoursOfDay);
  const double minutes = (hoursOfDay - hour) * 60.0;
  const int minute = static_cast<int>(minutes);
  const double seconds = (minutes - minute) * 60.0;
  const double jd = DateToJulianDate(ReadLeadingInt(year), ReadLeadingInt(month), wholeDay, hour,
                                     minute, seconds);
  double time = 0.0;
  if (!JulianDateToTime64(jd, time)) return std::nullopt;
  return (time - MarkerMidTime(c.marker2, 0.0, c)) / 3600.0;
}

double SliderHours(int position) {
  return position / static_cast<double>(kPredictionSliderMax) * kPredictionSpanHours;
}

int SliderPositionOfHours(double hours) {
  const double position = hours / kPredictionSpanHours * kPredictionSliderMax;
  if (!std::isfinite(position)) return 0;
  return static_cast<int>(std::clamp(position, -1e9, 1e9));
}
