#pragma once
// Where the plate-solve client finds its service, and the account it uses there. The address
// and the user name are settings (service_hosts.txt); the password is never written to a file:
// it is the one given for the session, else the first line of the private password file the
// settings name, else the account of no user's password (a setting too) until one is given.

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kPlaceholderPlateSolvePassword = "+void-pw+";
inline constexpr std::string_view kPlaceholderPlateSolveUser = "+no-user+";

// The password the user gave for one account, kept in memory for the session only.
struct SessionPassword {
  std::string userName;
  std::string password;
};

struct PlateSolveService {
  std::string scheme = "https";
  std::string host;
  int port = 443;
  std::string userName;
  std::string password = std::string(kPlaceholderPlateSolvePassword);
  bool passwordGiven = false;  // password is the one the user gave for userName

  // A named account whose password nobody gave yet.
  bool NeedsPassword() const { return userName != kPlaceholderPlateSolveUser && !passwordGiven; }

  // scheme://host:port, with brackets around an IPv6 host.
  std::string BaseUrl() const;
  // host:port, with brackets around an IPv6 host.
  std::string Endpoint() const;
};

// 127.0.0.0/8, ::1 and localhost.
bool IsLoopbackHost(std::string_view host);

// The service at address (scheme, host and optional port; no path). None for another scheme,
// and for plain http to a host that is not a loopback address.
std::optional<PlateSolveService> PlateSolveServiceAt(std::string_view address,
                                                     std::string_view userName);
// The service of the settings, with the session's password when it was given for its user,
// or else the password file's. A password file that is not this user's own private file is
// named on standard error and not used.
std::optional<PlateSolveService> LoadPlateSolveService(
    const std::optional<SessionPassword>& session = std::nullopt);
