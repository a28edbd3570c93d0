/*
 * Fetches the version file, reads it back and words the comparison with the installed build. The
 * three steps are separate calls linked by the file on disk and a VersionInfo, so the caller runs
 * them in that order and should read the file only after a successful fetch if it wants a fresh
 * answer.
 */
#include "foundation/update_check.h"

#include <cstdlib>
#include <fstream>

#include "foundation/binary_io.h"
#include "platform/http.h"

namespace http = platform::http;

bool FetchVersionFile(std::string_view serviceUrl, std::string_view path,
                      const std::string& versionFile, const UpdateLog& log,
                      const std::atomic<bool>* cancel) {
  log("Connecting to server...");
  http::Request request{.method = http::Method::kPost,
                        .url = std::string(serviceUrl) + std::string(path),
                        .cancel = cancel};
  const http::Response response = http::Fetch(request);
  // A failed connection gets its own message; other transfer errors share the next one. The status
  // is looked at only after both, when a response head has arrived.
  if (response.result.error == http::Error::kConnect) {
    log("Unable to establish a connection");
    return false;
  }
  if (!response.result.ok()) {
    log("SendRequest(...) failed");
    return false;
  }
  const int status = response.result.head.status;
  if (status != 200) {
    log("HTTP response [" + std::to_string(status) + "] returned (response should be 200)");
    return false;
  }
  log("Received HTTP 200 [OK] from server.");
  log("Downloading reponse...");
  const auto* bytes = reinterpret_cast<const unsigned char*>(response.body.data());
  if (!WriteFileAtomic(versionFile, {bytes, response.body.size()})) {
    log("Could not open response file for writing");
    return false;
  }
  return true;
}

namespace {

// One line without its end (LF, CR LF or CR), at most 254 characters.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  int c;
  // Tells an empty line, which still consumed its line end, from the end of the file, where
  // nothing was read.
  bool any = false;
  while ((c = in.get()) != EOF) {
    any = true;
    if (c == '\n') break;
    // A following LF belongs to the same line end; left unread, it would show up as an extra empty
    // line.
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      break;
    }
    // Characters past the limit are read and dropped, so the next call still starts at the next
    // line.
    if (line.size() < 254) line.push_back(static_cast<char>(c));
  }
  return any;
}

}  // namespace

bool ReadVersionFile(const std::string& versionFile, VersionInfo& out) {
  std::ifstream in(versionFile, std::ios::binary);
  if (!in) return false;
  // Clearing first means a file with fewer than two lines leaves the defaults, not values from an
  // earlier read.
  out = {};
  ReadLine(in, out.latestText);
  std::string build;
  // strtol stops at the first character that is no digit: "1002 beta" gives 1002, "beta" gives 0.
  if (ReadLine(in, build)) out.latestBuild = std::strtol(build.c_str(), nullptr, 10);
  return true;
}

std::vector<std::string> DescribeVersion(const VersionInfo& info, std::string_view webSite) {
  std::vector<std::string> lines = {"Current version=[" + std::string(kInstalledVersionText) + "]",
                                    " Latest version=[" + info.latestText + "]"};
  if (info.latestBuild < kInstalledBuild) {
    lines.push_back("Current installed version is up-to-date.");
  } else {
    lines.push_back("A newer version is available.");
    lines.push_back("Please visit " + std::string(webSite) + " for more details.");
  }
  return lines;
}
