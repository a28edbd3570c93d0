#pragma once
// The addresses of outside services, read from "service_hosts.txt" in the data folder: one
// "key=value" a line, '#' starts a comment; a missing file or key keeps the default.

#include <string>

struct ServiceHosts {
  std::string updateService = "https://updates.varnu.org";  // scheme and host, no path
  std::string webSite = "https://www.varnu.org";
  std::string plateSolveService = "https://platesolve.varnu.org";  // scheme, host and port
  std::string plateSolveUser = "+no-user+";
};

ServiceHosts LoadServiceHosts();
