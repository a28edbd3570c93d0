#include "foundation/service_hosts.h"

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

ServiceHosts LoadServiceHosts() {
  ServiceHosts hosts;
  std::string text;
  const std::string path = DataFolderFile("/service_hosts.txt");
  if (path.empty() || !ReadUtf8TextFile(path, text)) return hosts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view view = line;
    view = Trim(view.substr(0, view.find('#')));
    const std::size_t equals = view.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trim(view.substr(0, equals));
    const std::string value(Trim(view.substr(equals + 1)));
    if (value.empty()) continue;
    if (key == "update_service") hosts.updateService = value;
    if (key == "web_site") hosts.webSite = value;
    if (key == "plate_solve_service") hosts.plateSolveService = value;
    if (key == "plate_solve_user") hosts.plateSolveUser = value;
    if (key == "orbit_service") hosts.orbitService = value;
    if (key == "minor_planet_center") hosts.minorPlanetCenter = value;
    if (key == "minor_planet_center_comets") hosts.minorPlanetCenterComets = value;
    for (std::size_t k = 0; k < hosts.vizierServers.size(); ++k)
      if (key == "vizier_server_" + std::to_string(k)) hosts.vizierServers[k] = value;
  }
  return hosts;
}
