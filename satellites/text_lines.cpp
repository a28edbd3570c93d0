#include "satellites/text_lines.h"

#include <algorithm>

void ForEachRawTextLine(std::string_view text, std::size_t maxChars, const TextLineVisitor& visit) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    const std::size_t length = std::min(end - at, maxChars);
    visit(text.substr(at, length));
    at += length;
  }
}

void ForEachTextLine(std::string_view text, std::size_t maxChars, const TextLineVisitor& visit) {
  ForEachRawTextLine(text, maxChars, [&](std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
      line.remove_suffix(1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    visit(line);
  });
}
