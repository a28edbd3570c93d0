#include "satellites/sat_plot_readout.h"

#include <cmath>
#include <cstdint>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

std::string ReadoutRa(double ra) {
  ra = std::fmod(ra + 14400.0, 360.0);
  const auto c = static_cast<std::int64_t>(std::trunc(ra / 15.0 * 360000.0 + 0.5));
  return PrintfText("%02i %02i %02i.%02i", static_cast<int>((c / 360000) % 24),
                    static_cast<int>((c / 6000) % 60), static_cast<int>((c / 100) % 60),
                    static_cast<int>(c % 100));
}

std::string ReadoutDec(double dec) {
  const auto d = static_cast<std::int64_t>(std::trunc(std::fabs(dec) * 36000.0 + 0.5));
  return std::string(dec < 0 ? "-" : "+") +
         PrintfText("%02i %02i %02i.%i", static_cast<int>(d / 36000),
                    static_cast<int>((d / 600) % 60), static_cast<int>((d / 10) % 60),
                    static_cast<int>(d % 10));
}

std::string ReadoutEta(double pointTime, double now, std::string_view name) {
  std::string text;
  const auto whole = static_cast<std::int64_t>(std::floor(pointTime));
  if (const std::tm* c = TimeToCalendarUtc(&whole))
    text = PrintfText("ETA=[%i-%02i-%02i]\r\nETA=[%02i:%02i:%02i] UTC\r\n", c->tm_year + 1900,
                      c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min, c->tm_sec);
  const double delta = pointTime - std::floor(now);
  const double m = std::fabs(delta);
  const char sign = delta >= 0 ? '+' : '-';
  if (m < 60)
    text += PrintfText("ETA=[%c%.2f] seconds\r\n", sign, m);
  else if (m < 3600)
    text += PrintfText("ETA=[%c%.2f] minutes\r\n", sign, m / 60);
  else
    text += PrintfText("ETA=[%c%.3f] hours\r\n", sign, m / 3600);
  return text + "Tgt=[" + std::string(name) + "]";
}

double TargetAltitude(double x, double y, double z, double latitudeDeg) {
  constexpr double a = 6378.137, b = 6356.752;
  const double r = std::sqrt(x * x + y * y + z * z);
  const double phi = latitudeDeg * 3.14159265358979323846 / 180.0;
  const double ca = a * std::cos(phi), sb = b * std::sin(phi);
  const double g = ca * ca + sb * sb;
  const double big = std::pow(a * a * std::cos(phi), 2) + std::pow(b * b * std::sin(phi), 2);
  const double radius = g < 1e-18 ? 0.0 : std::sqrt(big / g);
  return r - radius;
}
