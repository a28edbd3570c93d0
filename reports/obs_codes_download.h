#pragma once
// Downloads the observatory codes list from the Minor Planet Center's server into a file.
// Blocks; run it on a worker thread.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kObsCodesPagePath = "/iau/lists/ObsCodes.html";
inline constexpr std::string_view kObsCodesFileName = "ObsCodes.html";

// The list's address on the server of the settings.
std::string ObsCodesPageUrl();

using ObsCodesStatus = std::function<void(std::string text)>;

// POSTs an empty form to server (scheme and host, https or loopback http) + the list's path
// and writes a 200 answer to target, which is replaced only once the answer is complete.
// Reports the bytes received through status; the failure's message text, nothing on success.
std::optional<std::string> DownloadObsCodes(std::string_view server, const std::string& target,
                                            const ObsCodesStatus& status,
                                            const std::atomic<bool>* cancel = nullptr);
