#pragma once
// The addresses of outside services, read from "service_hosts.txt" in the data folder: one
// "key=value" a line, '#' starts a comment; a missing file or key keeps the default.

#include <array>
#include <string>

struct ServiceHosts {
  std::string updateService = "https://updates.varnu.org";  // scheme and host, no path
  std::string webSite = "https://www.varnu.org";
  std::string plateSolveService = "https://platesolve.varnu.org";  // scheme, host and port
  std::string plateSolveUser = "+no-user+";
  std::string plateSolveNoUserPassword = "+void-pw+";  // what the account of no user sends
  // A file whose first line is the user's password (mode 0600); empty: asked for at use.
  std::string plateSolvePasswordFile;
  std::string orbitService = "https://orbits.varnu.org";  // the online compute service
  // The lightcurve database's list and ALCDEF files: scheme, host and port.
  std::string lightcurveDatabase = "https://lightcurves.varnu.org";
  std::string pluginService = "https://plugins.varnu.org";  // the plug-in catalogue and packages
  std::string pluginServiceCaFile;  // a private plug-in server's authorities; empty: the system's
  std::string minorPlanetCenter = "https://www.minorplanetcenter.net";    // scheme and host
  std::string minorPlanetCenterComets = "https://minorplanetcenter.net";  // the comet file's
  // The Minor Planet Center's CGI queries: scheme and host.
  std::string minorPlanetCenterCgi = "https://cgi.minorplanetcenter.net";
  std::string skySurveyService = "https://archive.stsci.edu";  // survey cut-outs: scheme and host
  std::string jplHorizons = "https://ssd.jpl.nasa.gov";        // Horizons: scheme and host
  // Named at the end of a GNSS check's report.
  std::string gnssAstrometryModule = "https://www.varnu.org/gnss_astrometry";
  // The satellite plot's world map, a whole address on the cloud-storage endpoint.
  std::string worldMap = "https://storage.varnu.org/plot_sat/world_map.tif";
  std::string cobsService = "https://cobs.si";  // the comet-observation database: scheme, host
  // The waits of the comet services' requests, seconds: to connect, and for the whole answer.
  int cometServicesConnectTimeout = 30;
  int cometServicesTimeout = 120;
  // The AAVSO services: the standard-field list (VSX) and the variable-star plotter (VSP).
  std::string aavsoVsx = "https://www.aavso.org";
  std::string aavsoVsp = "https://app.aavso.org";
  // The VizieR server and its mirrors: a host name, or scheme, host and port.
  std::array<std::string, 9> vizierServers = {
      "vizier.cds.unistra.fr", "vizier.cfa.harvard.edu", "vizier.nao.ac.jp",
      "vizier.iucaa.in",       "vizier.china-vo.org",    "vizier.inasan.ru",
      "vizier.idia.ac.za",     "vizier.hia.nrc.ca",      "vizier.ast.cam.ac.uk"};
};

ServiceHosts LoadServiceHosts();
