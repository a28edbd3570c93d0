#include "review/night_site.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/printf_text.h"

namespace review {

namespace {

constexpr double kSameDegrees = 1e-5;
constexpr double kSameMetres = 0.5;

std::optional<double> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// East longitudes a full turn apart are the same meridian.
double LongitudeGap(double a, double b) {
  const double gap = std::fmod(std::fabs(a - b), 360.0);
  return std::min(gap, 360.0 - gap);
}

}  // namespace

NightSite SiteOf(const Observatory& o) {
  return {o.mpcCode, o.lonHemisphere != 0 ? -o.longitude : o.longitude,
          o.latHemisphere != 0 ? -o.latitude : o.latitude, o.height};
}

bool IsSameSite(const NightSite& site, const Observatory& observatory) {
  const NightSite local = SiteOf(observatory);
  return site.code == local.code &&
         LongitudeGap(site.eastLongitude, local.eastLongitude) < kSameDegrees &&
         std::fabs(site.northLatitude - local.northLatitude) < kSameDegrees &&
         std::fabs(site.height - local.height) < kSameMetres;
}

std::string SiteText(const NightSite& site) {
  const double east = site.eastLongitude < 0.0 ? site.eastLongitude + 360.0 : site.eastLongitude;
  return PrintfText("%s at %.4f E, %.4f %c, %.0f m", site.code.c_str(), east,
                    std::fabs(site.northLatitude), site.northLatitude < 0.0 ? 'S' : 'N',
                    site.height);
}

std::string NightSiteLines(const NightSite& site) {
  return "T_OBS_CODE=" + site.code + "\r\n" +
         PrintfText("T_OBS_LONG=%f\r\nT_OBS_LAT=%f\r\nT_OBS_ALT=%f\r\n", site.eastLongitude,
                    site.northLatitude, site.height);
}

bool NightSiteReader::Read(std::string_view key, std::string_view value) {
  if (key == "T_OBS_CODE") {
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    code = std::string(value);
  } else if (key == "T_OBS_LONG") {
    eastLongitude = Number(value);
  } else if (key == "T_OBS_LAT") {
    northLatitude = Number(value);
  } else if (key == "T_OBS_ALT") {
    height = Number(value);
  } else {
    return false;
  }
  return true;
}

std::optional<NightSite> NightSiteReader::Site() const {
  if (!code || !eastLongitude || !northLatitude || !height) return std::nullopt;
  return NightSite{*code, *eastLongitude, *northLatitude, *height};
}

}  // namespace review
