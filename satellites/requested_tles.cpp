#include "satellites/requested_tles.h"

#include <array>

namespace {

constexpr std::size_t kReadChunk = 4095;
constexpr std::size_t kLongestLine = 99;
constexpr std::size_t kNameLength = 31;

// One line of at most kReadChunk characters with its line end; false at the end of the file.
bool ReadChunk(std::istream& file, std::string& line) {
  line.clear();
  char c;
  while (line.size() < kReadChunk && file.get(c)) {
    line.push_back(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

std::string CatalogText(const std::string& line1) {
  std::string text = line1.substr(2, 6);
  for (char& c : text)
    if (c == ' ') c = '0';
  return text;
}

std::string NameOf(const std::string& nameLine) {
  const std::size_t start = nameLine.starts_with("0 ") ? 2 : 0;
  return nameLine.substr(start, kNameLength);
}

}  // namespace

std::vector<RequestedTle> ReadRequestedTles(std::istream& file) {
  std::vector<RequestedTle> tles;
  std::array<std::string, 3> window;  // [0] two lines back, [2] the current line
  RequestedTle pending;
  std::string line;
  while (ReadChunk(file, line)) {
    if (line.size() > kLongestLine) continue;
    window = {window[1], window[2], line};
    if (line.starts_with("1 ")) {
      pending.line1 = line;
      pending.catalog = CatalogText(line);
    } else if (line.starts_with("2 ")) {
      pending.line2 = line;
      pending.nameLine = window[0];
      pending.name = NameOf(window[0]);
      tles.push_back(std::move(pending));
      pending = {};
    }
  }
  return tles;
}
