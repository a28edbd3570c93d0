/*
 * Posts an empty form to a web page and saves the reply in a file. HttpPostForm builds the URL,
 * turns away an address it cannot parse or a scheme it does not accept, then runs one fetch. On
 * failure FailureText turns the error kind into a message, which the user sees in a box before
 * false is returned.
 */
#include "reports/mpc_http.h"

#include <cstdint>
#include <optional>
#include <string>

#include "astrometry/plate_solve_service.h"
#include "platform/http.h"
#include "platform/message_box.h"

namespace http = platform::http;

namespace {

// 64 shifted left by 20 bits is 67,108,864 bytes (64 MiB), handed to the fetch as fileCap.
constexpr std::int64_t kMostPageBytes = std::int64_t{64} << 20;

std::string FailureText(const http::Result& result, const std::string& host,
                        std::string_view file) {
  switch (result.error) {
    case http::Error::kStatus:
      return "HTTP response '" + std::to_string(result.head.status) + "' returned for '" + host +
             "' (response should be 200)";
    case http::Error::kFile:
      return "Could not open '" + std::string(file) + "' for writing";
    case http::Error::kSend:
      return "SendRequest(...) failed for '" + host + "'";
    case http::Error::kBadUrl:
    case http::Error::kUnsupportedScheme:
      return "Invalid connection returned for '" + host + "'";
    default:
      return "Unable to establish a connection with '" + host + "'";
  }
}

}  // namespace

bool HttpPostForm(platform::WindowHandle owner, std::string_view server, std::string_view path,
                  std::string_view file) {
  const std::string url = std::string(server) + "/" + std::string(path);
  const std::optional<http::UrlParts> parts = http::ParseUrl(url);
  // The messages need a host even when parsing fails, so the raw server argument is used then.
  // Below, parts may be read only after the !parts test.
  const std::string host = parts ? parts->host : std::string(server);
  // Plain http only to this machine.
  if (!parts ||
      (parts->scheme != "https" && !(parts->scheme == "http" && IsLoopbackHost(parts->host)))) {
    platform::MessageBox(owner, "Invalid connection returned for '" + host + "'", "Error");
    return false;
  }
  const http::Request request{
      .method = http::Method::kPost,
      .url = url,
      .contentType = "application/x-www-form-urlencoded",
      .fileCap = kMostPageBytes,
  };
  const http::Result result = http::FetchToFile(request, std::string(file));
  if (result.ok()) return true;
  platform::MessageBox(owner, FailureText(result, host, file), "Error");
  return false;
}
