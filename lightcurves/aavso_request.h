#pragma once
// One request to an AAVSO service: HTTPS (the host may name another scheme and a port), the
// answer of status 200 saved whole to a response file, every step and failure written as a log
// line with the host in it. Blocks; run it on a worker thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/http.h"

struct AavsoRequest {
  std::string host;  // scheme and host, as in service_hosts.txt
  platform::http::Method method = platform::http::Method::kGet;
  std::string path;
  std::filesystem::path responseFile;
  std::string statusPrefix;  // "(Chart) " and the like before the status line
  long timeoutMs = 120000;   // the whole request
  std::int64_t mostBytes = std::int64_t{32} << 20;
  const std::atomic<bool>* cancel = nullptr;
};

using AavsoLog = std::function<void(const std::string&)>;

// True when the answer was 200 and its body is in the response file.
bool RunAavsoRequest(const AavsoRequest& request, const AavsoLog& log, int* status = nullptr);
