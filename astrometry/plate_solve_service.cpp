#include "astrometry/plate_solve_service.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "foundation/password_file.h"
#include "foundation/service_hosts.h"
#include "platform/http.h"

std::string PlateSolveService::BaseUrl() const {
  return scheme + "://" + Endpoint();
}

std::string PlateSolveService::Endpoint() const {
  const bool ipv6 = host.find(':') != std::string::npos;
  return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool IsLoopbackHost(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::string text(host);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1)
    return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
  return text == "localhost";
}

std::optional<PlateSolveService> PlateSolveServiceAt(std::string_view address,
                                                     std::string_view userName) {
  const std::optional<platform::http::UrlParts> url = platform::http::ParseUrl(address);
  if (!url || url->host.empty() || url->path != "/" || !url->query.empty()) return std::nullopt;
  const bool secure = url->scheme == "https";
  if (!secure && !(url->scheme == "http" && IsLoopbackHost(url->host))) return std::nullopt;
  PlateSolveService service;
  service.scheme = url->scheme;
  service.host = url->host;
  if (service.host.size() >= 2 && service.host.front() == '[')
    service.host = service.host.substr(1, service.host.size() - 2);
  service.port = url->port;
  service.userName = std::string(userName);
  return service;
}

std::optional<PlateSolveService> LoadPlateSolveService(
    const std::optional<SessionPassword>& session) {
  const ServiceHosts hosts = LoadServiceHosts();
  std::optional<PlateSolveService> service =
      PlateSolveServiceAt(hosts.plateSolveService, hosts.plateSolveUser);
  if (!service) return service;
  service->password = hosts.plateSolveNoUserPassword;
  if (session && session->userName == service->userName) {
    service->password = session->password;
    service->passwordGiven = true;
  } else if (!hosts.plateSolvePasswordFile.empty()) {
    std::string error;
    if (std::optional<std::string> password =
            ReadPasswordFile(hosts.plateSolvePasswordFile, error)) {
      service->password = std::move(*password);
      service->passwordGiven = true;
    } else {
      std::fprintf(stderr, "%s: %s\n", hosts.plateSolvePasswordFile.c_str(), error.c_str());
    }
  }
  return service;
}
