/*
 * Turns the key=value text of the settings file into a ClusterSettings and answers whether a
 * controller's address is allowed. LoadClusterSettings reads the file and hands its text to
 * ParseClusterSettings, which starts from the defaults and replaces only what a line validly sets.
 * A missing or unreadable file therefore gives the defaults, and one bad line does not spoil the
 * others.
 */
#include "cluster/cluster_settings.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

// Carriage return counts as space, so files with Windows line ends parse the same.
std::string Trim(std::string s) {
  const auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && space(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

// Changes out only if the whole value is a number within the bounds: "12s", "+5", an overflow or 0
// with a lowest of 1 leave the default.
template <class T>
void ReadNumber(const std::string& value, T& out, T lowest, T highest) {
  T parsed{};
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  if (ec == std::errc() && end == value.data() + value.size() && parsed >= lowest &&
      parsed <= highest)
    out = parsed;
}

// Empty items are dropped: "a, ,b" gives a and b, and an empty value gives an empty list.
std::vector<std::string> SplitList(const std::string& value) {
  std::vector<std::string> items;
  std::stringstream in(value);
  std::string item;
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

}  // namespace

// Addresses are compared as exact text, and an empty list allows nobody.
bool ClusterSettings::AllowsController(const std::string& address) const {
  return std::any_of(allowedControllers.begin(), allowedControllers.end(),
                     [&](const std::string& a) { return a == "*" || a == address; });
}

std::string ClusterSettingsPath() {
  return DataFolderFile("/cluster_settings.txt");
}

// The first '=' splits a line, unknown keys are ignored, and the last valid line for a key wins.
ClusterSettings ParseClusterSettings(const std::string& text) {
  ClusterSettings s;
  std::stringstream in(text);
  std::string line;
  constexpr int kDay = 86400;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key == "bind_address" && !value.empty()) s.bindAddress = value;
    // Unlike bind_address, an empty value counts here: it clears the list.
    if (key == "allowed_controllers") s.allowedControllers = SplitList(value);
    if (key == "exchange_timeout_seconds") ReadNumber(value, s.exchangeTimeoutSeconds, 1, kDay);
    if (key == "challenge_timeout_seconds") ReadNumber(value, s.challengeTimeoutSeconds, 1, 60);
    if (key == "start_timeout_seconds") ReadNumber(value, s.startTimeoutSeconds, 1, kDay);
    if (key == "upload_timeout_seconds") ReadNumber(value, s.uploadTimeoutSeconds, 1, kDay);
    if (key == "compute_timeout_seconds") ReadNumber(value, s.computeTimeoutSeconds, 1, 30 * kDay);
    if (key == "max_upload_file_bytes")
      ReadNumber<std::int64_t>(value, s.maxUploadFileBytes, 1, 2147483647);
    if (key == "max_bytes_in_flight")
      ReadNumber<std::int64_t>(value, s.maxBytesInFlight, 1 << 20, 64LL << 30);
  }
  return s;
}

ClusterSettings LoadClusterSettings() {
  const std::string path = ClusterSettingsPath();
  if (path.empty()) return {};
  const auto bytes = ReadWholeFile(path, 1 << 20);
  if (!bytes) return {};
  return ParseClusterSettings(std::string(bytes->begin(), bytes->end()));
}
