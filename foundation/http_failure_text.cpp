#include "foundation/http_failure_text.h"

#include "foundation/printf_text.h"

namespace http = platform::http;

std::string HttpFailureText(const http::Result& result, std::string_view host,
                            std::string_view target) {
  const std::string h(host);
  switch (result.error) {
    case http::Error::kConnect:
    case http::Error::kUnsupportedScheme:
    case http::Error::kBadUrl:
      return PrintfText("Unable to establish a connection with '%s'", h.c_str());
    case http::Error::kTls:
    case http::Error::kSend:
    case http::Error::kBadHeader:
      return PrintfText("SendRequest(...) failed for '%s'", h.c_str());
    case http::Error::kStatus:
      return PrintfText("HTTP response '%i' returned for '%s' (response should be 200)",
                        result.head.status, h.c_str());
    case http::Error::kFile:
      return PrintfText("Could not open '%s' for writing", std::string(target).c_str());
    default:
      return PrintfText("SendRequest(...) returned failure for '%s'", h.c_str());
  }
}
