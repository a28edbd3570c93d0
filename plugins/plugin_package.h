#pragma once
// The catalogue of downloadable plug-ins and the unpacking of a package.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct OnlinePluginEntry {
  std::string version;
  int minVersion = 0;
  std::string name, author, url, description, file;
  std::string sha256;  // hex digest of the package, lower case
  std::string installed = "---";
  int row = 0;
};

// plugin_list_online.txt; none when it has no version 131071.
std::optional<std::vector<OnlinePluginEntry>> ParseOnlinePluginList(std::string_view text);
std::string OnlinePluginListPath();

// A package name as the catalogue may give it: [A-Za-z0-9._-]+ and no "..".
bool IsPackageFileName(std::string_view name);
// The SHA-256 of a file as lower-case hex; empty when it cannot be read.
std::string FileSha256(std::string_view path);

// True when the file's SHA-256 is the catalogue's digest, written in either letter case.
bool PackageMatchesDigest(std::string_view path, std::string_view sha256);

inline constexpr std::uint64_t kMostPackageBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kMostPackageEntries = 4096;

// Bytes unpacked so far and in all; false stops the unpacking.
using PackageProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct PackageRules {
  std::string folder;  // when set, every entry lies below "<folder>/"
  std::uint64_t maxBytes = kMostPackageBytes;
  std::uint64_t maxEntries = kMostPackageEntries;
  PackageProgress progress;
};

struct PackageResult {
  bool ok = false;
  std::string reason;        // why nothing (more) was written, for the user
  std::string failedTarget;  // the file that could not be written
};

// Unpacks the archive below destination, never over a file that is there. The whole directory
// is checked first (names, links, the folder, the caps); an archive that fails it writes nothing.
PackageResult ExtractPluginZip(std::string_view archive, std::string_view destination,
                               const PackageRules& rules = {});
