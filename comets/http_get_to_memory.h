#pragma once
// One GET of an http or https URL into memory, for the comet services. Only a 200 answer with
// its whole body counts; the wait is bounded and so is the body. Blocks: call it on a worker
// thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct HttpGetLimits {
  long connectTimeoutMs = 30000;
  long timeoutMs = 120000;                         // the whole exchange
  std::int64_t maxBytes = std::int64_t{32} << 20;  // a longer body is a failure
  std::string caFile{};                            // further trusted certificates
};

struct HttpGetResult {
  std::optional<std::string> body;  // nothing on failure; may be empty
  int status = 0;                   // 0 when no status was read
};

// An empty headerName sends no extra header.
HttpGetResult HttpGetToMemory(std::string_view url, std::string_view headerValue = {},
                              std::string_view headerName = {}, const HttpGetLimits& limits = {});
