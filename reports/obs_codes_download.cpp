#include "reports/obs_codes_download.h"

#include <cstdint>

#include "astrometry/plate_solve_service.h"
#include "foundation/http_failure_text.h"
#include "foundation/printf_text.h"
#include "foundation/service_hosts.h"
#include "platform/http.h"

namespace http = platform::http;

namespace {

constexpr std::int64_t kMostListBytes = std::int64_t{64} << 20;

}  // namespace

std::string ObsCodesPageUrl() {
  return LoadServiceHosts().minorPlanetCenter + std::string(kObsCodesPagePath);
}

std::optional<std::string> DownloadObsCodes(std::string_view server, const std::string& target,
                                            const ObsCodesStatus& status,
                                            const std::atomic<bool>* cancel) {
  const std::string url = std::string(server) + std::string(kObsCodesPagePath);
  const std::optional<http::UrlParts> parts = http::ParseUrl(url);
  const std::string host = parts ? parts->host : std::string(server);
  const bool secure = parts && parts->scheme == "https";
  if (!secure && !(parts && parts->scheme == "http" && IsLoopbackHost(parts->host)))
    return PrintfText("Unable to establish a connection with '%s'", host.c_str());

  std::int64_t reported = 0;
  http::Request request{.method = http::Method::kPost,
                        .url = url,
                        .contentType = "application/x-www-form-urlencoded",
                        .cancel = cancel,
                        .fileCap = kMostListBytes};
  const auto report = [&](std::int64_t bytes) {
    if (bytes == reported) return;
    reported = bytes;
    status(PrintfText("Received %i KB so far...", static_cast<int>(bytes / 1024)));
  };
  request.progress = [&](const http::Transfer& t) { report(t.downloaded); };
  const http::Result result = http::FetchToFile(request, target);
  if (!result.ok()) return HttpFailureText(result, host, target);
  report(result.received);
  status("ObsCodes.html downloaded OK");
  return std::nullopt;
}
