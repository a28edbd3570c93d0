/*
 * Pulls object names out of downloaded HTML by plain text search, without an HTML parser.
 * ParsePrevDesignationItem cuts one list line at fixed marks and adds a pair when its checks pass;
 * ReadNeocpObjectNames walks a whole file and takes at most one name per line. Both append to the
 * caller's vector without clearing it, and lines that do not fit are passed over silently.
 */
#include "reports/mpc_pages.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <string>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void CutFirst(std::string& text, std::string_view what) {
  if (const std::size_t at = text.find(what); at != std::string::npos) text.erase(at, what.size());
}

// The comparison is strict: with currentYear 2026 and maxAgeYears 2 the limit is 2024, so 2024
// stays and 2023 is old. Text that does not begin with four digits and a blank, such as "C/2025
// B2", is not judged by year and gives false.
bool IsYearOlderThan(std::string_view designation, int maxAgeYears, int currentYear) {
  if (designation.size() < 5 || designation[4] != ' ') return false;
  int year = 0;
  for (const char c : designation.substr(0, 4)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    year = year * 10 + (c - '0');
  }
  return year >= 1800 && year <= 3000 && year < currentYear - maxAgeYears;
}

}  // namespace

int CurrentUtcYear() {
  const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(std::chrono::year_month_day(days).year());
}

void ParsePrevDesignationItem(std::string_view line, std::vector<DesignationPair>& list,
                              int maxAgeYears, int currentYear) {
  const std::size_t li = line.find("<li>");
  if (li == std::string_view::npos) return;
  const std::size_t ut = line.find("UT)", li + 4);
  if (ut == std::string_view::npos) return;
  const std::string_view item = line.substr(li + 4, ut + 3 - (li + 4));
  const std::size_t firstEq = item.find('=');
  if (firstEq == std::string_view::npos) return;
  std::string_view former = Trim(item.substr(firstEq + 1));
  former = former.substr(0, former.find(" ("));
  std::string designation(Trim(item.substr(0, item.rfind('='))));
  // Subscript tags and the "Comet " prefix go before the two tests below, because those look at
  // the first characters of the bare designation.
  CutFirst(designation, "<sub>");
  CutFirst(designation, "</sub>");
  CutFirst(designation, "Comet ");
  if (designation.starts_with('(')) return;
  if (IsYearOlderThan(designation, maxAgeYears, currentYear)) return;
  list.push_back({std::move(designation), std::string(former)});
}

bool ReadNeocpObjectNames(std::string_view path, std::vector<std::string>& names) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return false;
  constexpr std::string_view kMarker = "<tr><td><span style=\"display:none\">";
  for (std::string line; std::getline(in, line);) {
    const std::size_t marker = line.find(kMarker);
    const std::size_t end = line.find("</span>");
    if (marker == std::string::npos || end == std::string::npos) continue;
    const std::size_t start = marker + kMarker.size();
    // Both searches start at the beginning of the line, so the first closing tag can lie before
    // the marker; the unsigned subtraction below would then wrap around.
    if (end < start) continue;
    const std::size_t length = end - start;
    if (length >= 3 && length <= 50) names.push_back(line.substr(start, length));
  }
  return true;
}
