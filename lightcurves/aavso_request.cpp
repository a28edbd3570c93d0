/*
 * Sends one request, waits for the answer and sorts the outcome into a transport failure, a status
 * other than 200, a response file that can't be written, or success. FailureText words the first
 * of these. Each failure adds one log line and returns false, and the response file is written
 * only after a 200.
 */
#include "lightcurves/aavso_request.h"

#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"

namespace {

std::string FailureText(const platform::http::Result& r, const AavsoRequest& q) {
  using platform::http::Error;
  const char* host = q.host.c_str();
  switch (r.error) {
    case Error::kBadUrl:
    case Error::kUnsupportedScheme:
      return PrintfText("Invalid connection returned for [%s]", host);
    case Error::kConnect:
    case Error::kTls:
      return PrintfText("Unable to establish a connection with [%s]", host);
    case Error::kRedirect:
      return PrintfText("SendRequest(...) failed for [%s] (redirected away from https)", host);
    case Error::kTimeout:
      return PrintfText("SendRequest(...) failed for [%s] (no complete answer within %.1f s)", host,
                        static_cast<double>(q.timeoutMs) / 1000.0);
    case Error::kTooLarge:
      return PrintfText("SendRequest(...) failed for [%s] (answer longer than %lli bytes)", host,
                        static_cast<long long>(q.mostBytes));
    case Error::kCancelled:
      return PrintfText("SendRequest(...) failed for [%s] (cancelled)", host);
    default:
      return PrintfText("SendRequest(...) returned failure for [%s]", host);
  }
}

}  // namespace

bool RunAavsoRequest(const AavsoRequest& q, const AavsoLog& log, int* status) {
  platform::http::Request request;
  request.method = q.method;
  request.url = q.host + q.path;
  request.timeoutMs = q.timeoutMs;
  // The stall limit equals the limit for the whole request, so a quiet server is not cut off any
  // earlier.
  request.stallTimeoutMs = q.timeoutMs;
  request.memoryCap = q.mostBytes;
  request.cancel = q.cancel;
  if (q.method == platform::http::Method::kPost) request.contentType = "text/plain";
  const platform::http::Response response = platform::http::Fetch(request);
  // Stored before the checks, so the caller has the status after a failure as well.
  if (status) *status = response.result.head.status;
  if (!response.result.ok()) {
    log(FailureText(response.result, q));
    return false;
  }
  // Another 2xx status, such as 204, is refused too.
  if (response.result.head.status != 200) {
    log(PrintfText("%sHTTP response [%i] returned for [%s] (response should be 200)",
                   q.statusPrefix.c_str(), response.result.head.status, q.host.c_str()));
    return false;
  }
  log("Received HTTP 200 [OK] from server.");
  log("Downloading reponse...");
  // A true result from WriteWholeFile means failure.
  if (WriteWholeFile(q.responseFile.string(), response.body, "")) {
    log("Could not open response file for writing");
    return false;
  }
  return true;
}
