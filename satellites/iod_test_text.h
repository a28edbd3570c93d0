#pragma once
// IOD report texts for the tests, written with the IOD line writer, and a report source that
// hands out a fixed text.

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "reports/iod_line.h"
#include "satellites/iod_report_source.h"

namespace iod_test {

inline IodReportSettings DefaultSettings() {
  IodReportSettings s;
  SetDefaultIodReportSettings(s);
  return s;
}

// An IOD line at seconds since 1970 (milliseconds kept), angles in degrees.
inline std::string Line(double time, double ra, double dec, std::string_view station = "0001",
                        double magnitude = 5.0, std::string_view number = "25544") {
  const auto whole = static_cast<std::int64_t>(std::floor(time));
  const std::tm* c = TimeToCalendarUtc(&whole);
  const CalendarDateTime utc{c->tm_year + 1900, c->tm_mon + 1,
                             c->tm_mday,        c->tm_hour,
                             c->tm_min,         c->tm_sec + (time - static_cast<double>(whole))};
  return FormatIODLine(DefaultSettings(), station, number, "98067A", utc, ra, dec, magnitude);
}

inline std::string StationLine(std::string_view station, double latitude, double longitude,
                               int elevation, std::string_view observer = "A. Observer") {
  const std::string s(station), o(observer);
  return PrintfText("%-4s %s  %10.6f %11.6f %4i  %s", s.c_str(), "FL", latitude, longitude,
                    elevation, o.c_str());
}

inline std::string Report(const std::vector<std::string>& stations,
                          const std::vector<std::string>& lines) {
  std::string text = "------ Station ------\r\n# No ID  Latitude    Longitude  Elev  Observer\r\n";
  for (const std::string& s : stations) text += s + "\r\n";
  text += "------ IOD Lines ------\r\n";
  for (const std::string& l : lines) text += l + "\r\n";
  return text + "------ end ------\r\n";
}

inline double At(int hour, int minute, double seconds) {
  return static_cast<double>(MakeTime64Utc(2024, 3, 9, hour, minute, 0)) + seconds;
}

class FixedSource : public IodReportSource {
 public:
  explicit FixedSource(std::string text = {}) : text_(std::move(text)) {}
  std::string ReportText() override { return text_; }
  platform::WindowHandle BoxOwner() const override { return platform::WindowHandle{77}; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace iod_test
