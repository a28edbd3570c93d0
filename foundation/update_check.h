#pragma once
// The update check: fetches the two-line version file from the update service into the data
// folder, and compares its build number with this program's.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kUpdatePath = "/version/latest_version_windows.txt";
inline constexpr std::string_view kVersionFileName = "response_version_info.txt";
inline constexpr std::string_view kInstalledVersionText = "1.0.0";
inline constexpr long kInstalledBuild = 1001;

struct VersionInfo {
  std::string latestText;  // line 1
  long latestBuild = 0;    // line 2; 0 when missing or not a number
};

using UpdateLog = std::function<void(std::string line)>;

// POSTs an empty body to serviceUrl + path and writes a 200 answer to versionFile (through a
// temporary file, so a failed check leaves the older file). Logs every step; true on success.
// A set cancel flag ends the transfer.
bool FetchVersionFile(std::string_view serviceUrl, std::string_view path,
                      const std::string& versionFile, const UpdateLog& log,
                      const std::atomic<bool>* cancel = nullptr);

// False when the file cannot be opened.
bool ReadVersionFile(const std::string& versionFile, VersionInfo& out);

// The lines that report the comparison.
std::vector<std::string> DescribeVersion(const VersionInfo& info, std::string_view webSite);
