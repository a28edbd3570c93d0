#include "orbits/horizons_lists.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::size_t kMostMajorBodyLine = 1023;
constexpr std::size_t kMostRecordLine = 4095;
constexpr std::size_t kShortestMajorBodyLine = 80;
constexpr std::size_t kShortestRecordLine = 10;

// Each line with its line end, cut at most characters.
template <class Visit>
void ForEachLine(std::string_view text, std::size_t most, Visit visit) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    end = end == std::string_view::npos ? text.size() : end + 1;
    if (!visit(text.substr(0, std::min(end, most)))) return;
    text.remove_prefix(end);
  }
}

std::string Column(std::string_view line, std::size_t at, std::size_t count) {
  if (at >= line.size()) return {};
  std::string part(line.substr(at, count));
  while (!part.empty() && (part.back() == '\n' || part.back() == '\r')) part.pop_back();
  return part;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsIdField(std::string_view id) {
  bool digit = false;
  for (char c : id) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = true;
    else if (c != ' ' && c != '-')
      return false;
  }
  return digit;
}

bool Contains(std::string_view text, std::string_view filter) {
  return filter.empty() || Lower(text).find(Lower(filter)) != std::string::npos;
}

struct RecordColumns {
  std::size_t record, epoch, designation;
};

std::optional<RecordColumns> HeaderColumns(std::string_view line) {
  const std::string lower = Lower(line);
  if (lower.find("record #  epoch-yr") == std::string::npos) return std::nullopt;
  const std::size_t designation = lower.find("primary desig");
  if (designation == std::string::npos) return std::nullopt;
  return RecordColumns{lower.find("record #"), lower.find("epoch-yr"), designation};
}

}  // namespace

std::vector<MajorBodyEntry> ParseMajorBodyList(std::string_view answer) {
  std::vector<MajorBodyEntry> entries;
  ForEachLine(answer, kMostMajorBodyLine, [&](std::string_view line) {
    if (line.size() < kShortestMajorBodyLine || !IsIdField(line.substr(0, 9))) return true;
    MajorBodyEntry e;
    e.id = std::string(line.substr(0, 9));
    e.name = Column(line, 11, 34);
    e.alias = Column(line, 59, 20);
    e.numericId = std::atoi(e.id.c_str());
    entries.push_back(std::move(e));
    return true;
  });
  return entries;
}

bool MajorBodyMatches(const MajorBodyEntry& entry, std::string_view nameFilter,
                      std::string_view aliasFilter) {
  return Contains(entry.name, nameFilter) && Contains(entry.alias, aliasFilter);
}

std::vector<HorizonsRecord> ParseHorizonsRecordTable(std::string_view answer) {
  std::vector<HorizonsRecord> records;
  std::optional<RecordColumns> columns;
  ForEachLine(answer, kMostRecordLine, [&](std::string_view line) {
    if (!columns) {
      columns = HeaderColumns(line);
      return true;
    }
    if (line.size() < kShortestRecordLine) return false;
    if (line.find("--------") != std::string_view::npos) return true;
    records.push_back({Column(line, columns->record, 8), Column(line, columns->epoch, 8),
                       Column(line, columns->designation, 13)});
    return true;
  });
  return records;
}
