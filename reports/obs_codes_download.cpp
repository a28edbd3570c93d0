#include "reports/obs_codes_download.h"

#include <cstdint>

#include "astrometry/plate_solve_service.h"
#include "foundation/printf_text.h"
#include "foundation/service_hosts.h"
#include "platform/http.h"

namespace http = platform::http;

namespace {

constexpr std::int64_t kMostListBytes = std::int64_t{64} << 20;

std::string Failure(const http::Result& result, const std::string& host,
                    const std::string& target) {
  switch (result.error) {
    case http::Error::kConnect:
      return PrintfText("Unable to establish a connection with '%s'", host.c_str());
    case http::Error::kTls:
    case http::Error::kSend:
    case http::Error::kBadHeader:
      return PrintfText("SendRequest(...) failed for '%s'", host.c_str());
    case http::Error::kStatus:
      return PrintfText("HTTP response '%i' returned for '%s' (response should be 200)",
                        result.head.status, host.c_str());
    case http::Error::kFile:
      return PrintfText("Could not open '%s' for writing", target.c_str());
    default:
      return PrintfText("SendRequest(...) returned failure for '%s'", host.c_str());
  }
}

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
  if (!result.ok()) return Failure(result, host, target);
  report(result.received);
  status("ObsCodes.html downloaded OK");
  return std::nullopt;
}
