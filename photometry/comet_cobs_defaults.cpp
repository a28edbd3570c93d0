#include "photometry/comet_cobs_defaults.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "foundation/printf_text.h"

namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string UtcText(double seconds) {
  const std::time_t whole = static_cast<std::time_t>(std::floor(seconds));
  std::tm t{};
  gmtime_r(&whole, &t);
  return PrintfText("%i %02i %02i %02i:%02i:%02i", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                    t.tm_hour, t.tm_min, t.tm_sec);
}

struct TailTexts {
  std::string length, unit, pa;
};

TailTexts TailText(const std::optional<IcqTail>& tail) {
  if (!tail) return {};
  const double l = tail->lengthArcmin;
  const std::string pa = PrintfText("%i", tail->positionAngle);
  if (l < 0.2) return {Trim(PrintfText("%4.1f", l * 60.0)), "s", pa};
  if (l < 99.0) return {Trim(PrintfText("%4.1f", l)), "m", pa};
  return {Trim(PrintfText("%5.2f", l / 60.0)), "d", pa};
}

}  // namespace

std::string CobsCometName(std::string_view name) {
  const auto cut = name.find(" (");
  return Trim(cut == std::string_view::npos ? name : name.substr(0, cut));
}

std::string CobsComaDiameterText(double arcmin) {
  const char* format = arcmin < 0.5 ? " %4.2f" : arcmin < 20.0 ? "%4.1f " : "%4.0f ";
  return Trim(PrintfText(format, arcmin));
}

std::vector<std::pair<std::string, std::string>> CobsDefaultsFromMeasurement(
    const IcqLineInputs& m, std::string_view cometName, const CometIcqSettings& icq) {
  const std::string coma = CobsComaDiameterText(m.comaDiameter);
  const std::string pixel = m.scale ? PrintfText("%.1f", *m.scale) : std::string();
  const TailTexts tail = TailText(m.tail);
  const std::string method =
      icq.autoMethod ? std::string(1, m.catalog.method) : icq.method.substr(0, 1);
  return {
      {"obs_type", "C"},
      {"comet_name", CobsCometName(cometName)},
      {"observer_icq", icq.observerCode},
      {"obs_date", UtcText(m.observationTime)},
      {"obs_location", icq.includeLocation && m.site
                           ? m.site->name + " (MPC " + m.site->mpcCode + ")"
                           : std::string()},
      {"obs_magnitude", PrintfText("%4.1f", m.cometMagnitude)},
      {"obs_method", method},
      {"ref_catalog", m.catalog.code},
      {"inst_aperture", m.site ? PrintfText("%5.1f", m.site->apertureMetres * 100.0) : ""},
      {"inst_type", icq.telescopeCode},
      {"inst_ratio", m.site ? PrintfText("%i", m.site->focalRatio) : ""},
      {"inst_power", PrintfText("%i", static_cast<int>(m.cometExposure + 0.5))},
      {"coma_diameter", coma},
      {"phot_aper_size", coma},
      {"phot_aper_shape", "C"},
      {"phot_aper_unit", "m"},
      {"cam_type", icq.cameraCode},
      {"chip_type", icq.chipCode},
      {"software", "VRN"},
      {"img_corr", PrintfText("%i", m.imageCorrection)},
      {"obs_pub", "U"},
      {"img_num", PrintfText("%i", m.frameCount)},
      {"img_coadd", m.frameCount < 2 ? "" : "*"},
      {"mag_error", PrintfText("%4.2f", std::max(m.cometMagnitudeError, 0.01001))},
      {"comp_star_mag", PrintfText("%4.1f", m.referenceStarMagnitude)},
      {"pix_size_x", pixel},
      {"pix_size_y", pixel},
      {"pix_size_unit", "s"},
      {"obs_comment", icq.includeAltitude ? PrintfText("Comet Alt. %.1f", m.cometAltitude) : ""},
      {"tail_length", tail.length},
      {"tail_length_unit", tail.unit},
      {"tail_pa", tail.pa}};
}
