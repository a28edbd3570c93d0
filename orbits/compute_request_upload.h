#pragma once
// The upload of a packed compute request to the online compute service: the typed form
// fields that describe the request and this machine, and the multipart body around the
// request file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/observatory.h"

inline constexpr std::int32_t kRequestFieldText = 100;
inline constexpr std::int32_t kRequestFieldDouble = 101;
inline constexpr std::int32_t kRequestFieldInt = 102;
inline constexpr std::uint64_t kMaxRequestUploadBytes = 8388608;

struct RequestField {
  std::string name;
  std::int32_t type = kRequestFieldText;
  std::string text;
  double real = 0.0;
  std::int32_t integer = 0;
};
using RequestFields = std::vector<RequestField>;

void AddRequestFieldText(RequestFields& fields, std::string_view name, std::string_view text);
void AddRequestFieldDouble(RequestFields& fields, std::string_view name, double value);
void AddRequestFieldInt(RequestFields& fields, std::string_view name, std::int32_t value);

// What a package reports for its upload.
struct ComputeRequestHeader {
  std::string objectName;
  std::int32_t objectCount = 0;
  std::int32_t timeCount = 0;
  double firstJulianDate = 0.0;
  std::int32_t requestType = 0;
};

// The request's fields in the service's order; observatory: the active one, null without one.
void AddRequestHeaderFields(RequestFields& fields, const ComputeRequestHeader& header,
                            const Observatory* observatory);

// The whole body, or the text that says why there is none.
struct RequestBody {
  std::optional<std::string> body;
  std::string error;
};
RequestBody FormatContentFromFile(std::string_view path, const RequestFields& fields,
                                  std::string_view boundary);
