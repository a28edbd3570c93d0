#include "satellites/sat_plot_times.h"

#include <cmath>
#include <cstdio>

#include "tools/date_time_text.h"

PlotTrackTimes FillTrackTimes(double start, int durationMinutes, int stepCode) {
  const int f = durationMinutes == 4320 ? 3 : 1;
  const int k = stepCode == 2 ? 60 : stepCode == 1 ? 10 : 1;
  const double step = k * 60.0 * f;
  PlotTrackTimes out;
  for (double t = start - 3600.0;; t += step) {
    out.times.push_back(t);
    if (t > start + f * 86400.0) break;
  }
  double best = 0.0;
  for (std::size_t i = 0; i < out.times.size(); ++i) {
    const double d = std::fabs(out.times[i] - start);
    if (i == 0 || d < best) best = d, out.startIndex = static_cast<int>(i);
  }
  return out;
}

std::vector<double> FillHeatmapTimes(double start) {
  std::vector<double> times(600);
  for (int i = 0; i < 600; ++i) times[i] = start + i * 86400.0 / 599.0;
  return times;
}

std::string FormatTimeOffset(double x, double spanSeconds) {
  const double s = x * spanSeconds - 3600.0;
  char text[64];
  if (s > 3600)
    std::snprintf(text, sizeof text, "+%0.2f hours", s / 3600);
  else if (s > 60)
    std::snprintf(text, sizeof text, "+%0.2f minutes", s / 60);
  else if (s >= 0)
    std::snprintf(text, sizeof text, "+%0.2f seconds", s);
  else if (s < -3600)
    std::snprintf(text, sizeof text, "-%0.2f hours", -s / 3600);
  else if (s < -60)
    std::snprintf(text, sizeof text, "-%0.2f minutes", -s / 60);
  else
    std::snprintf(text, sizeof text, "-%0.2f seconds", -s);
  return text;
}

std::variant<std::string, std::string> UtcStartText(std::string_view text, bool utc,
                                                    int offsetHours) {
  using Result = std::variant<std::string, std::string>;
  if (!IsValidDateTimeText(text)) return Result(std::in_place_index<1>, kInvalidStartDate);
  double t = 0.0;
  if (!ParseDateTimeText(text, t)) return Result(std::in_place_index<1>, kStartDateNotValid);
  if (utc) return Result(std::in_place_index<0>, std::string(text));
  return Result(std::in_place_index<0>, FormatDateTimeText(t - offsetHours * 3600.0));
}
