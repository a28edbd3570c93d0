#include "satellites/iod_to_mpc1992.h"

#include <cmath>
#include <cstdint>

#include "foundation/printf_text.h"
#include "orbits/designation_packing.h"

namespace {

constexpr double kExposure = 0.0001;  // seconds, at both ends
constexpr std::size_t kObjectNumberChars = 5;

ObservationTiming ActiveTiming(const Observatory* active) {
  return active ? ToObservationTiming(active->timing) : ObservationTiming{};
}

char Technique(const Observatory& record) {
  if (record.status == kObsStatusRoving) return 'V';
  return record.timing.cameraType == kCameraTypeCcd ? 'C' : 'B';
}

double SignedLatitude(const Observatory& o) {
  return o.latHemisphere ? -o.latitude : o.latitude;
}
double SignedLongitude(const Observatory& o) {
  return o.lonHemisphere ? -o.longitude : o.longitude;
}

std::string RovingLine(const std::string& designation, const std::string& date,
                       const Observatory& record) {
  double longitude = SignedLongitude(record);
  if (longitude < 0.0) longitude += 360.0;
  const double latitude = SignedLatitude(record);
  const std::string east = PrintfText("%8.4f", longitude);
  const std::string north = PrintfText(latitude < 0.0 ? "-%07.4f" : "+%07.4f", std::abs(latitude));
  const std::string altitude = PrintfText("%i", static_cast<int>(record.height));
  return PrintfText("%12s  v%s1 %s   %s   %5s                247", designation.c_str(),
                    date.c_str(), east.c_str(), north.c_str(), altitude.c_str());
}

}  // namespace

std::string MpcRightAscensionText(double rightAscension) {
  const auto n = static_cast<std::int64_t>(
      std::trunc(std::fmod(rightAscension + 14400.0, 360.0) / 15.0 * 3600.0 * 1000.0 + 0.5));
  return PrintfText("%02i %02i %02i.%03i", static_cast<int>(n / 3600000 % 24),
                    static_cast<int>(n / 60000 % 60), static_cast<int>(n / 1000 % 60),
                    static_cast<int>(n % 1000));
}

std::string MpcDeclinationText(double declination) {
  const auto m =
      static_cast<std::int64_t>(std::trunc(std::abs(declination) * 3600.0 * 100.0 + 0.5));
  return PrintfText("%c%02i %02i %02i.%02i", declination >= 0.0 ? '+' : '-',
                    static_cast<int>(m / 360000), static_cast<int>(m / 6000 % 60),
                    static_cast<int>(m / 100 % 60), static_cast<int>(m % 100));
}

Observatory RovingSiteObservatory(const IodSiteObservation& observation) {
  Observatory record;
  record.mpcCode = "247";
  record.status = kObsStatusRoving;
  record.timing.cameraType = kCameraTypeCcd;
  record.timing.enableDateObsOffset = false;
  record.latitude = std::abs(observation.siteLatitude);
  record.latHemisphere = observation.siteLatitude < 0.0 ? 1 : 0;
  record.longitude = std::abs(observation.siteLongitude);
  record.lonHemisphere = observation.siteLongitude < 0.0 ? 1 : 0;
  record.height = observation.siteElevation;
  return record;
}

std::optional<std::string> FormatIodObservationAsMpc1992(const IodSiteObservation& observation,
                                                         const Observatory& record,
                                                         const ObservationTiming& activeTiming) {
  ObservationTiming timing = ToObservationTiming(record.timing);
  timing.reportPrecision = 1;
  const std::optional<std::string> date = FormatMpcObsDate(
      observation.time, observation.time, kExposure, kExposure, activeTiming, false, timing);
  if (!date) return std::nullopt;
  const std::string number = observation.line.substr(0, kObjectNumberChars);
  const std::string designation = FormatReportDesignation("", "", number, false);
  const std::string position = MpcRightAscensionText(observation.rightAscension) +
                               MpcDeclinationText(observation.declination);
  std::string out = PrintfText("%s  ", designation.c_str());
  out += Technique(record);
  out += PrintfText("%s         %4.1f %s      %s", (*date + position).c_str(),
                    observation.magnitude, "V", record.mpcCode.c_str());
  out += "\r\n";
  if (record.status == kObsStatusRoving) out += RovingLine(designation, *date, record) + "\r\n";
  return out;
}

void WriteMpc1992Lines(std::string& out, std::span<const IodSiteObservation> observations,
                       bool useActive, const Observatory* active) {
  const ObservationTiming activeTiming = ActiveTiming(active);
  for (const IodSiteObservation& o : observations) {
    const Observatory record = useActive && active ? *active : RovingSiteObservatory(o);
    if (std::optional<std::string> lines = FormatIodObservationAsMpc1992(o, record, activeTiming))
      out += *lines;
  }
}

std::string FormatIodAsMpc1992(std::span<const IodSiteObservation> observations,
                               const Observatory* active) {
  std::string out = "---------- Preserved Site (roving) ----------\r\n";
  WriteMpc1992Lines(out, observations, false, active);
  out += "\r\n---------- With Active Observatory ----------\r\n";
  WriteMpc1992Lines(out, observations, true, active);
  return out;
}
