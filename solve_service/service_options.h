#pragma once
// The service program's command line.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "solve_service/rate_limiter.h"

namespace solve_service {

inline constexpr int kDefaultPort = 8090;

// One solver a processor this process may run on, within the bounds of --solvers.
int DefaultSolverCount();

struct ServiceOptions {
  std::string address = "127.0.0.1";
  int port = kDefaultPort;
  std::string dataFolder;  // empty: the program's data folder + "/solve_service"
  std::string user;
  std::string passwordFile;
  std::string solveField = "solve-field";
  int timeLimitSeconds = 120;
  int solvers = DefaultSolverCount();
  RateLimits limits;
  int requestRetentionDays = 7;  // request folders older than this are removed
  std::string portFile;          // where the bound port is written once the service listens
};

// Nothing, with the reason in error, for an unknown option, a missing or malformed value, a
// missing user or password file, or an address outside the loopback range (the service speaks
// plain HTTP).
std::optional<ServiceOptions> ParseServiceOptions(std::span<const std::string> args,
                                                  std::string& error);

std::string ServiceUsage();

// The executable path of a program: the text itself when it holds a '/', else the first match
// in $PATH; empty when there is none.
std::string FindProgram(std::string_view name);

}  // namespace solve_service
