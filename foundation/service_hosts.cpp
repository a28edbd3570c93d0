#include "foundation/service_hosts.h"

#include <cstdio>
#include <sstream>
#include <string_view>

#include "foundation/paths.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

namespace {

// Sets the host of key; false when no host has that key.
bool SetHost(ServiceHosts& hosts, std::string_view key, const std::string& value) {
  std::string* field = nullptr;
  if (key == "update_service") field = &hosts.updateService;
  if (key == "web_site") field = &hosts.webSite;
  if (key == "plate_solve_service") field = &hosts.plateSolveService;
  if (key == "plate_solve_user") field = &hosts.plateSolveUser;
  if (key == "plate_solve_no_user_password") field = &hosts.plateSolveNoUserPassword;
  if (key == "plate_solve_password_file") field = &hosts.plateSolvePasswordFile;
  if (key == "orbit_service") field = &hosts.orbitService;
  if (key == "minor_planet_center") field = &hosts.minorPlanetCenter;
  if (key == "minor_planet_center_comets") field = &hosts.minorPlanetCenterComets;
  if (key == "sky_survey_service") field = &hosts.skySurveyService;
  for (std::size_t k = 0; k < hosts.vizierServers.size(); ++k)
    if (key == "vizier_server_" + std::to_string(k)) field = &hosts.vizierServers[k];
  if (!field) return false;
  if (!value.empty()) *field = value;  // an empty value keeps the default
  return true;
}

}  // namespace

ServiceHosts LoadServiceHosts() {
  ServiceHosts hosts;
  std::string text;
  const std::string path = DataFolderFile("/service_hosts.txt");
  if (path.empty() || !ReadUtf8TextFile(path, text)) return hosts;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string_view view = line;
    view = Trim(view.substr(0, view.find('#')));
    if (view.empty()) continue;
    const std::size_t equals = view.find('=');
    const bool read =
        equals != std::string_view::npos &&
        SetHost(hosts, Trim(view.substr(0, equals)), std::string(Trim(view.substr(equals + 1))));
    // A line in another form would otherwise leave its service at the default unnoticed.
    if (!read)
      std::fprintf(stderr, "%s: line %d not read (expected key=value with a known key): %.*s\n",
                   path.c_str(), number, static_cast<int>(view.size()), view.data());
  }
  return hosts;
}
