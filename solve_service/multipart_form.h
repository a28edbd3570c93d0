#pragma once
// The fields of a multipart/form-data body, by name.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace solve_service {

using FormFields = std::map<std::string, std::string, std::less<>>;

// The boundary of a "multipart/form-data; boundary=..." content type; empty when it is not one.
std::string FormBoundary(std::string_view contentType);

// Nothing when the body is not well formed, holds more than maxFields parts or holds a name
// twice.
std::optional<FormFields> ParseMultipartForm(std::string_view body, std::string_view boundary,
                                             std::size_t maxFields = 32);

}  // namespace solve_service
