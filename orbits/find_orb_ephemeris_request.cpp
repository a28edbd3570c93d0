#include "orbits/find_orb_ephemeris_request.h"

#include <cmath>

#include "foundation/printf_text.h"
#include "imagemodel/fits_file.h"
#include "orbits/compute_request_files.h"
#include "orbits/position_exchange_files.h"
#include "platform/atomic_file_writer.h"
#include "platform/message_box.h"
#include "reports/observatory.h"

namespace {

constexpr double kGridStep = 60.0;

bool WriteText(const std::string& path, std::string_view text) {
  AtomicFileWriter file;
  return file.Open(path) && file.Write(text) && file.Commit();
}

void ShowError(std::string_view text) {
  platform::MessageBox({}, text, "Error");
}

}  // namespace

std::string FormatOverrideEphemerisRequest(const EphemerisObserverOverride& site) {
  std::string text = "START_DATE=none\r\nNUM_STEPS=100\r\nSTEP_SIZE=1.000000\r\n";
  text += site.latitude >= 0.0 ? PrintfText("LAT=N %07.4f\r\n", site.latitude)
                               : PrintfText("LAT=S %07.4f\r\n", std::fabs(site.latitude));
  text += site.longitude >= 0.0 ? PrintfText("LON=E %8.4f\r\n", site.longitude)
                                : PrintfText("LON=W %8.4f\r\n", std::fabs(site.longitude));
  return text + "MPC_CODE=" + site.code + "\r\n";
}

bool WriteFindOrbEphemerisRequest(std::string_view folder, const Observatory* observatory,
                                  const EphemerisObserverOverride* site,
                                  const std::vector<double>* julianDates) {
  if (!site && !observatory) {
    ShowError("Please specify Observatory information\r\nSettings->Observatory");
    return false;
  }
  const std::string request =
      site ? FormatOverrideEphemerisRequest(*site) : FormatEphemerisRequest(*observatory);
  const std::string base(folder);
  if (!WriteText(base + "/" + std::string(kEphemerisRequestFileName), request)) {
    ShowError("Unable to open 'requested_ephem.txt' within FindOrb directory");
    return false;
  }
  if (!julianDates) return true;
  std::string times;
  for (double jd : *julianDates) times += PrintfText("%f\r\n", jd);
  return WriteText(base + "/" + std::string(kRequestedTimesFileName), times);
}

std::vector<double> ImageSetEphemerisTimes(std::span<const double> times) {
  std::vector<double> jds;
  if (times.empty()) return jds;
  const double t0 = times.front();
  const double span = times.back() - t0;
  const long long steps = span > 0.0 ? static_cast<long long>(span / kGridStep) : 0;
  for (long long j = 0; j <= steps; ++j) jds.push_back(TimeToJulianDate(t0 + kGridStep * j));
  for (double t : times) jds.push_back(TimeToJulianDate(t));
  return jds;
}

std::vector<double> PlannerEphemerisTimes(double start, double stop, double stepMinutes) {
  std::vector<double> jds;
  if (!(stepMinutes > 0.0)) return jds;
  for (long long k = 0;; ++k) {
    const double t = start + stepMinutes * 60.0 * static_cast<double>(k);
    if (t > stop) break;
    jds.push_back(TimeToJulianDate(t));
  }
  return jds;
}

std::string InstanceOpenedText(std::int64_t elapsed) {
  if (elapsed > 3599) return PrintfText("%.2f hours ago", static_cast<double>(elapsed) / 3600.0);
  if (elapsed >= 60) return PrintfText("%.2f minutes ago", static_cast<double>(elapsed) / 60.0);
  return PrintfText("%i seconds ago", static_cast<int>(elapsed));
}

std::string InstanceObjectText(std::span<const std::string> childTexts) {
  constexpr std::string_view kLabel = "Orbital elements: ";
  for (const std::string& text : childTexts) {
    if (const std::size_t at = text.find(kLabel); at != std::string::npos && text.size() > 20)
      return text.substr(at + kLabel.size());
    std::size_t word = text.find("Perihelion");
    if (word == std::string::npos) word = text.find("Perigee");
    if (word != std::string::npos && word >= 6) return text.substr(0, word);
  }
  return {};
}

bool IsFindOrbInstanceTitle(std::string_view title) {
  return title.substr(0, 4095).find(kInstanceTitleMark) != std::string_view::npos;
}

double ReadImageTimeAndExposure(std::string_view imagePath, const Observatory* observatory,
                                bool stackedSet) {
  double time = 0.0, exposure = 0.0;
  FitsFile header;
  if (!imagePath.empty() && header.Read(imagePath, false)) {
    if (!header.GetObsTime(time)) {
      time = 0.0;
    } else if (!header.GetDouble("EXPTIME", exposure) && !header.GetDouble("EXPOSURE", exposure)) {
      exposure = 0.0;
    }
  }
  if (!observatory) return time;
  if (!stackedSet) {
    if (observatory->timing.dateObsReference == 0) time += exposure / 2.0;
    if (observatory->timing.dateObsReference == 2) time -= exposure / 2.0;
  }
  if (observatory->timing.enableDateObsOffset) time += observatory->timing.dateObsOffset;
  return time;
}
