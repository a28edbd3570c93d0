/*
 * Turns the command line into ServiceOptions and finds the solver program. ParseServiceOptions
 * looks each option up in a table of setters that check the value and store it straight into the
 * result, then tests what no single option can show: the required ones and the loopback address.
 * The first problem ends the parse with a message in error.
 */
#include "solve_service/service_options.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/cpu_count.h"

namespace solve_service {
namespace {

// Both bounds are allowed, and out changes only on success. The whole text must be the number, so
// "80x" and "+80" are refused.
bool ParseInt(std::string_view text, int low, int high, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high) {
    return false;
  }
  out = value;
  return true;
}

bool IsLoopbackAddress(const std::string& address) {
  in_addr parsed{};
  return ::inet_pton(AF_INET, address.c_str(), &parsed) == 1 && (ntohl(parsed.s_addr) >> 24) == 127;
}

constexpr int kMaxSolvers = 64;

}  // namespace

int DefaultSolverCount() {
  // A processor count below 1 still gives one solver, and a large machine gets no more than
  // --solvers would accept.
  return std::clamp(platform::UsableCpuCount(), 1, kMaxSolvers);
}

std::string ServiceUsage() {
  return "usage: varnu_solve_service --user NAME --password-file PATH [--address 127.0.0.1]\n"
         "       [--port " +
         std::to_string(kDefaultPort) +
         "] [--data FOLDER] [--solve-field PATH]"
         " [--time-limit SECONDS]\n"
         "       [--solvers N (default: one per processor)] [--limit-minute N]"
         " [--limit-15min N]\n"
         "       [--limit-hour N] [--port-file PATH] [--request-retention-days N]\n";
}

std::optional<ServiceOptions> ParseServiceOptions(std::span<const std::string> args,
                                                  std::string& error) {
  ServiceOptions options;
  const auto text = [](std::string& field) {
    return [&field](const std::string& value) {
      field = value;
      return !value.empty();
    };
  };
  const auto number = [](int& field, int low, int high) {
    return
        [&field, low, high](const std::string& value) { return ParseInt(value, low, high, field); };
  };
  // The setters hold references to the fields of options, so this table must not outlive it. A new
  // option needs an entry here and a mention in ServiceUsage.
  const std::map<std::string, std::function<bool(const std::string&)>, std::less<>> setters = {
      {"--address", text(options.address)},
      {"--port", number(options.port, 0, 65535)},
      {"--data", text(options.dataFolder)},
      {"--user", text(options.user)},
      {"--password-file", text(options.passwordFile)},
      {"--solve-field", text(options.solveField)},
      {"--time-limit", number(options.timeLimitSeconds, 1, 86400)},
      {"--solvers", number(options.solvers, 1, kMaxSolvers)},
      {"--limit-minute", number(options.limits.perMinute, 0, 1000000)},
      {"--limit-15min", number(options.limits.perQuarterHour, 0, 1000000)},
      {"--limit-hour", number(options.limits.perHour, 0, 1000000)},
      {"--port-file", text(options.portFile)},
      {"--request-retention-days", number(options.requestRetentionDays, 1, 3650)},
  };
  // Options come in pairs of name and value, hence the step of 2. When an option is repeated, the
  // last value wins.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const auto setter = setters.find(args[i]);
    if (setter == setters.end()) {
      error = "unknown option " + args[i];
      return {};
    }
    // The bound is tested first, so an option at the end of the line is refused before its missing
    // value is read.
    if (i + 1 >= args.size() || !setter->second(args[i + 1])) {
      error = "option " + args[i] + " needs a valid value";
      return {};
    }
  }
  if (options.user.empty() || options.passwordFile.empty()) {
    error = "--user and --password-file are required";
    return {};
  }
  // Tested after the loop, so it covers the default address as well as a given one.
  if (!IsLoopbackAddress(options.address)) {
    error = "the service speaks plain HTTP: --address must be a loopback address (127.x.x.x)";
    return {};
  }
  return options;
}

// A name with a slash is taken as a path and returned without a look at the disk. Any other name
// is tried in the PATH folders in order, and the first match wins; an unset PATH gives an empty
// result.
std::string FindProgram(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // An empty entry in PATH stands for the current folder, so "/usr/bin::/bin" tries "./" plus
    // the name second.
    const std::string candidate =
        std::string(folder.empty() ? "." : folder) + "/" + std::string(name);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {};
}

}  // namespace solve_service
