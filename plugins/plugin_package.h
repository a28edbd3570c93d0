#pragma once
// The catalogue of downloadable plug-ins and the unpacking of a package.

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

// Unpacks the archive below destination: an entry with an absolute name, a ".." part or a
// symbolic link fails the unpacking (the failure goes to log) and nothing of it is written.
bool ExtractPluginZip(std::string_view archive, std::string_view destination,
                      std::string* failedTarget = nullptr);
