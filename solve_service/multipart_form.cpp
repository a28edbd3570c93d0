/*
 * Reads a form upload in two steps: FormBoundary takes the boundary out of the content type, and
 * ParseMultipartForm walks the body from one delimiter to the next with it. Each part's name comes
 * from its headers through PartName, and its value is copied unchanged into the map. There are no
 * partial results: one bad part makes the whole form come back as nothing.
 */
#include "solve_service/multipart_form.h"

#include <algorithm>
#include <cctype>

namespace solve_service {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The name="..." of a part's Content-Disposition header; empty when there is none.
std::string PartName(std::string_view headers) {
  // The last header line has no line break behind it, so its end is the end of headers; at then
  // passes the size and the loop stops.
  for (std::size_t at = 0; at < headers.size();) {
    const std::size_t end = std::min(headers.find("\r\n", at), headers.size());
    const std::string_view line = headers.substr(at, end - at);
    at = end + 2;
    if (!Lower(line).starts_with("content-disposition:")) continue;
    const std::size_t key = line.find("; name=\"");
    if (key == std::string_view::npos) return {};
    // The key searched for is 8 characters long. Its leading "; " keeps filename="..." from being
    // taken for the name.
    const std::size_t start = key + 8;
    const std::size_t close = line.find('"', start);
    if (close == std::string_view::npos) return {};
    return std::string(line.substr(start, close - start));
  }
  return {};
}

}  // namespace

std::string FormBoundary(std::string_view contentType) {
  const std::string lower = Lower(contentType);
  if (!lower.starts_with("multipart/form-data")) return {};
  // Lowering keeps every byte in its place, so the offset found in the copy also fits contentType.
  // The value is cut from the original because a boundary is case-sensitive.
  const std::size_t key = lower.find("boundary=");
  if (key == std::string::npos) return {};
  std::string_view value = contentType.substr(key + 9);
  value = value.substr(0, value.find(';'));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  if (value.empty() || value.size() > 200) return {};
  return std::string(value);
}

std::optional<FormFields> ParseMultipartForm(std::string_view body, std::string_view boundary,
                                             std::size_t maxFields) {
  if (boundary.empty()) return {};
  const std::string opening = "--" + std::string(boundary);
  // The line break before a delimiter belongs to the delimiter, so it does not end up in the
  // value.
  const std::string separator = "\r\n" + opening;
  if (!body.starts_with(opening)) return {};
  FormFields fields;
  std::size_t at = opening.size();
  // At the top of each round, at stands just behind a delimiter. The closing "--" is tested before
  // the field limit, so a form with exactly maxFields parts is still accepted.
  for (;;) {
    if (body.substr(at).starts_with("--")) return fields;  // the closing delimiter
    if (!body.substr(at).starts_with("\r\n") || fields.size() >= maxFields) return {};
    const std::size_t headersStart = at + 2;
    const std::size_t headersEnd = body.find("\r\n\r\n", headersStart);
    if (headersEnd == std::string_view::npos) return {};
    const std::string name = PartName(body.substr(headersStart, headersEnd - headersStart));
    const std::size_t valueStart = headersEnd + 4;
    const std::size_t valueEnd = body.find(separator, valueStart);
    if (name.empty() || valueEnd == std::string_view::npos) return {};
    if (!fields.emplace(name, std::string(body.substr(valueStart, valueEnd - valueStart))).second) {
      return {};
    }
    at = valueEnd + separator.size();
  }
}

}  // namespace solve_service
