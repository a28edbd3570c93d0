/*
 * Builds one request from the caller's limits, fetches it, and hands over the body only after the
 * transfer result, the status and the announced length have passed. The status is stored before
 * those checks, so a 404 comes back with its code but no body.
 */
#include "comets/http_get_to_memory.h"

#include "platform/http.h"

HttpGetResult HttpGetToMemory(std::string_view url, std::string_view headerValue,
                              std::string_view headerName, const HttpGetLimits& limits) {
  HttpGetResult out;
  if (url.empty()) return out;
  platform::http::Request request;
  request.url = std::string(url);
  request.headers.push_back({"User-Agent", "MyApp/1.0"});
  if (!headerName.empty())
    request.headers.push_back({std::string(headerName), std::string(headerValue)});
  request.connectTimeoutMs = limits.connectTimeoutMs;
  request.timeoutMs = limits.timeoutMs;
  request.memoryCap = limits.maxBytes;
  request.caFile = limits.caFile;
  platform::http::Response response = platform::http::Fetch(request);
  out.status = response.result.headReceived ? response.result.head.status : 0;
  // A body that broke off, or came in short of its announced length, is no answer.
  if (!response.result.ok() || out.status != 200) return out;
  const std::int64_t announced = response.result.head.contentLength;
  // A negative length skips the comparison; with 100 announced, a body of 3 bytes is refused.
  if (announced >= 0 && static_cast<std::int64_t>(response.body.size()) != announced) return out;
  out.body = std::move(response.body);
  return out;
}
