#include "satellites/sat_input_lines.h"

#include <cctype>

#include "satellites/text_lines.h"

namespace {

constexpr std::size_t kMaxWord = 4000;
constexpr std::size_t kMaxLine = 4094;

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// Column (from 1) holds a character other than a blank.
bool Filled(std::string_view line, std::size_t column) {
  return line.size() >= column && line[column - 1] != ' ';
}

bool Blank(std::string_view line, std::size_t column) {
  return line.size() >= column && line[column - 1] == ' ';
}

bool IsTleLine1(std::string_view line) {
  return StartsWith(line, "1 ") && Filled(line, 7) && Blank(line, 9);
}

bool IsTleLine2(std::string_view line) {
  return StartsWith(line, "2 ") && Filled(line, 7) && Blank(line, 8);
}

bool IsTleNameLine(std::string_view line) {
  return StartsWith(line, "0 ") && Filled(line, 3);
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Leading '-' signs, at least one digit, exactly one '.', digits after it.
bool IsDecimalNumber(std::string_view word) {
  std::size_t at = word.find_first_not_of('-');
  if (at == std::string_view::npos || !IsDigit(word[at])) return false;
  int points = 0;
  for (; at < word.size(); ++at) {
    if (word[at] == '.')
      ++points;
    else if (!IsDigit(word[at]))
      return false;
  }
  return points == 1;
}

}  // namespace

std::vector<std::string> SplitBlankWords(std::string_view line) {
  std::vector<std::string> words;
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string_view::npos) line = line.substr(0, end);
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t stop = std::min(line.find(' ', at), line.size());
    if (stop - at > kMaxWord) break;
    words.emplace_back(line.substr(at, stop - at));
    at = stop;
  }
  return words;
}

SatInputLine ClassifySatInputLine(std::string_view line) {
  SatInputLine result;
  if (StartsWith(line, "# No ")) {
    result.recognised = true;
    return result;
  }
  if (IsTleNameLine(line) || IsTleLine1(line) || IsTleLine2(line)) return result;
  const std::vector<std::string> words = SplitBlankWords(line);
  if (words.size() >= 4 && words[0].size() > 2 && IsDecimalNumber(words[2]) &&
      IsDecimalNumber(words[3])) {
    result.recognised = true;
    result.isStationLine = true;
    result.stationId = words[0];
  }
  return result;
}

std::optional<TlePair> ExtractTlePair(std::string_view text) {
  TlePair pair;
  bool have1 = false, have2 = false, early2 = false;
  ForEachTextLine(text, kMaxLine, [&](std::string_view line) {
    if (early2 || IsTleNameLine(line)) return;
    if (IsTleLine1(line)) {
      pair.line1 = std::string(line);
      have1 = true;
    } else if (IsTleLine2(line)) {
      if (!have1) {
        early2 = true;
        return;
      }
      pair.line2 = std::string(line);
      have2 = true;
    }
  });
  if (early2 || !have1 || !have2) return std::nullopt;
  return pair;
}
