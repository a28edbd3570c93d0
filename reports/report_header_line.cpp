#include "reports/report_header_line.h"

#include <algorithm>
#include <cctype>

#include "foundation/ascii_text.h"

namespace {

bool StartsWithNoCase(std::string_view line, std::string_view key) {
  return line.size() >= key.size() &&
         std::equal(key.begin(), key.end(), line.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// The next line with its own line end: up to a line feed and the CR and LF characters after it.
std::string_view NextLine(std::string_view text) {
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return text;
  while (end < text.size() && (text[end] == '\n' || text[end] == '\r')) ++end;
  return text.substr(0, end);
}

bool HasLineEnd(std::string_view line) {
  return !line.empty() && (line.back() == '\n' || line.back() == '\r');
}

}  // namespace

std::string SetHeaderLine(std::string_view report, std::string_view key, std::string_view value) {
  std::string out;
  out.reserve(report.size() + key.size() + value.size() + 2);
  bool inserted = false;
  while (!report.empty()) {
    const std::string_view line = NextLine(report);
    report.remove_prefix(line.size());
    if (!inserted && StartsWithNoCase(line, "NUM ")) {
      out += line;
      // A last line without its line end still gets the new line on a line of its own.
      if (!HasLineEnd(line)) out += "\r\n";
      out.append(key).append(AsciiTransliteration(value)) += "\r\n";
      inserted = true;
    } else if (!StartsWithNoCase(line, key)) {
      out += line;
    }
  }
  return out;
}
