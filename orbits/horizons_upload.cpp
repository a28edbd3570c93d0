#include "orbits/horizons_upload.h"

#include <optional>

#include "astrometry/plate_solve_service.h"
#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "foundation/service_hosts.h"
#include "orbits/horizons_request.h"
#include "platform/http.h"

namespace http = platform::http;

namespace {

constexpr std::uint64_t kMostRequestBytes = std::uint64_t{16} << 20;
constexpr std::int64_t kMostAnswerBytes = std::int64_t{64} << 20;

std::string FailureLine(const http::Result& result, const char* host) {
  switch (result.error) {
    case http::Error::kBadUrl:
    case http::Error::kUnsupportedScheme:
      return PrintfText("Invalid connection returned for [%s]", host);
    case http::Error::kConnect:
    case http::Error::kTls:
    case http::Error::kTimeout:
      return PrintfText("Unable to establish a connection with [%s]", host);
    case http::Error::kSend:
      return PrintfText("SendRequest(...) failed for [%s]", host);
    default:
      return PrintfText("SendRequest(...) returned failure for [%s]", host);
  }
}

}  // namespace

std::string HorizonsServer() {
  return LoadServiceHosts().jplHorizons;
}

bool PostHorizonsRequest(std::string_view server, std::string_view requestPath,
                         std::string_view responsePath, const HorizonsLog& log) {
  const auto request = ReadWholeFile(requestPath, kMostRequestBytes);
  if (!request) {
    log("Error: No file returned.", false);
    log("Unable to generate content for the request.", false);
    return false;
  }
  const std::string body = BuildHorizonsUploadBody(
      std::string_view(reinterpret_cast<const char*>(request->data()), request->size()));
  const std::optional<http::UrlParts> url = http::ParseUrl(server);
  const std::string host = url ? url->host : std::string(server);
  log(PrintfText("Connecting to [%s]...", host.c_str()), false);
  const bool allowed =
      url && (url->scheme == "https" || (url->scheme == "http" && IsLoopbackHost(url->host)));
  if (!allowed) {
    log(PrintfText("Unable to establish a connection with [%s]", host.c_str()), false);
    return false;
  }
  log(PrintfText("Sending content, [%i] bytes...", static_cast<int>(body.size())), false);
  const http::Response answer =
      http::Fetch({.method = http::Method::kPost,
                   .url = std::string(server) + std::string(kHorizonsPath),
                   .body = body,
                   .contentType = "multipart/form-data; boundary=" + std::string(kHorizonsBoundary),
                   .memoryCap = kMostAnswerBytes});
  if (!answer.result.ok()) {
    log(FailureLine(answer.result, host.c_str()), false);
    return false;
  }
  if (answer.result.head.status != 200) {
    log(PrintfText("HTTP response [%i] returned for [%s] (response should be 200)",
                   answer.result.head.status, host.c_str()),
        false);
    return false;
  }
  log("Received HTTP 200 [OK] from server.", false);
  log("Downloading reponse...", false);
  if (WriteWholeFile(responsePath, answer.body, "Could not open response file for writing")) {
    log("Could not open response file for writing", false);
    return false;
  }
  return true;
}
