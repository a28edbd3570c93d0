/*
 * Runs one transfer at a time on a worker thread and reports to the owner window by posted
 * messages. Start claims the busy flag, joins the previous thread and launches the next one. The
 * worker fetches to the target file, records the time of a successful list download, frees the
 * flag and then posts the result. The cancel flag is shared with the running request and is set by
 * the destructor.
 */
#include "lightcurves/lightcurve_db_download.h"

#include <chrono>

#include "foundation/printf_text.h"
#include "lightcurves/lightcurve_db.h"
#include "platform/http.h"

namespace http = platform::http;

namespace {

// Picks the line logged for a failed transfer. The same error reads differently for the list and
// for an object, except for the status and file cases.
std::string FailureText(const http::Result& r, LightcurveDbDownload::Kind kind) {
  const bool list = kind == LightcurveDbDownload::Kind::kList;
  switch (r.error) {
    case http::Error::kConnect:
    case http::Error::kTls:
    case http::Error::kTimeout:
      return list ? "Unable to establish a connection." : "Invalid connection returned.";
    case http::Error::kSend:
      return list ? "SendRequest(...) failed" : "SendRequest(...) returned failure";
    case http::Error::kStatus:
      return PrintfText("HTTP response [%i] returned (response should be 200)", r.head.status);
    case http::Error::kFile:
      return "Could not open response file for writing";
    default:
      return list ? "OpenRequest(...) failed" : "Invalid HTTP file returned";
  }
}

}  // namespace

LightcurveDbDownload::~LightcurveDbDownload() {
  // Must be set before the join, or the destructor would wait for the transfer to run its course.
  // The join is needed because the thread uses this object's members.
  cancel_ = true;
  Join();
}

void LightcurveDbDownload::Join() {
  if (thread_.joinable()) thread_.join();
}

bool LightcurveDbDownload::Start(platform::WindowHandle owner, const std::string& host,
                                 const std::string& path, const std::string& target, Kind kind) {
  // The exchange tests and claims the flag in one step, so two callers cannot both start.
  if (busy_.exchange(true)) return false;
  // The last worker has cleared the flag but may still be posting its message. Its thread must be
  // joined before the assignment below, since assigning over a joinable std::thread ends the
  // program.
  Join();
  cancel_ = false;
  // The strings are captured by value because the caller's may be gone while the thread runs.
  thread_ = std::thread([this, owner, host, path, target, kind] {
    const auto log = [owner](std::string text) {
      platform::PostMessage(owner, platform::MakeTextMessage(kLogMessage, std::move(text)));
    };
    log(PrintfText("Connecting to [%s]...", host.c_str()));
    http::Request request;
    request.url = host + path;
    request.cancel = &cancel_;
    request.connectTimeoutMs = 20000;
    log("Sending request...");
    const http::Result result = http::FetchToFile(request, target);
    bool ok = result.ok();
    if (ok) {
      log("Received HTTP 200 [OK] from server.");
      log("Downloading reponse...");
      log("Download complete.");
      if (kind == Kind::kList) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // Saved before the done message, so the owner finds the new time when it handles that
        // message.
        SaveLastListDownload(std::chrono::duration_cast<std::chrono::seconds>(now).count());
      }
    } else {
      log(FailureText(result, kind));
    }
    // Cleared before posting, so the owner can start another download from its handler.
    busy_ = false;
    // A failed object download posts no done message; its log line is the only sign.
    if (ok || kind == Kind::kList)
      platform::PostMessage(
          owner, platform::MakeMessage(kDoneMessage, !ok                   ? kListFailed
                                                     : kind == Kind::kList ? kListReady
                                                                           : kObjectReady));
  });
  return true;
}
