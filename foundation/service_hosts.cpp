#include "foundation/service_hosts.h"

#include <cstdlib>
#include <string_view>

#include "foundation/key_value_settings.h"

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
  if (key == "lightcurve_database") field = &hosts.lightcurveDatabase;
  if (key == "plugin_service") field = &hosts.pluginService;
  if (key == "plugin_service_ca_file") field = &hosts.pluginServiceCaFile;
  if (key == "minor_planet_center") field = &hosts.minorPlanetCenter;
  if (key == "minor_planet_center_comets") field = &hosts.minorPlanetCenterComets;
  if (key == "minor_planet_center_cgi") field = &hosts.minorPlanetCenterCgi;
  if (key == "sky_survey_service") field = &hosts.skySurveyService;
  if (key == "jpl_horizons") field = &hosts.jplHorizons;
  if (key == "gnss_astrometry_module") field = &hosts.gnssAstrometryModule;
  if (key == "world_map") field = &hosts.worldMap;
  if (key == "cobs_service") field = &hosts.cobsService;
  if (key == "aavso_vsx") field = &hosts.aavsoVsx;
  if (key == "aavso_vsp") field = &hosts.aavsoVsp;
  for (std::size_t k = 0; k < hosts.vizierServers.size(); ++k)
    if (key == "vizier_server_" + std::to_string(k)) field = &hosts.vizierServers[k];
  if (!field) return false;
  if (!value.empty()) *field = value;  // an empty value keeps the default
  return true;
}

// Sets a wait of key from whole seconds above 0; false when no wait has that key.
bool SetWait(ServiceHosts& hosts, std::string_view key, std::string_view value) {
  int* field = nullptr;
  if (key == "comet_services_connect_timeout") field = &hosts.cometServicesConnectTimeout;
  if (key == "comet_services_timeout") field = &hosts.cometServicesTimeout;
  if (!field) return false;
  const int seconds = std::atoi(std::string(value).c_str());
  if (seconds > 0) *field = seconds;
  return true;
}

}  // namespace

ServiceHosts LoadServiceHosts() {
  ServiceHosts hosts;
  ReadKeyValueSettings(
      "service_hosts.txt", "value", [&](std::string_view key, std::string_view value) {
        return SetWait(hosts, key, value) || SetHost(hosts, key, std::string(value));
      });
  return hosts;
}
