#include "orbits/mpcorb_line.h"

#include <algorithm>
#include <string>

#include "foundation/number_text.h"

namespace {

constexpr std::string_view kFindOrb = "Find_Orb";

// Columns first to last (1-based, inclusive); what the line lacks is left out.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

char Column(std::string_view line, std::size_t column) {
  return column <= line.size() ? line[column - 1] : '\0';
}

std::optional<int> EpochDigit(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= '0' && c <= '9') return c - '0';
  return std::nullopt;
}

std::string_view Trim(std::string_view text, std::string_view blanks = " ") {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool InRange(double value, double low, double high) {
  return value >= low && value <= high;
}

// The readable designation of a Find_Orb line: "(12345) = 2010 AB1", "2010 AB1" ...
void TakeFindOrbDesignation(std::string_view designation, OrbitRecord& record) {
  const std::size_t open = designation.find('(');
  if (open == std::string_view::npos) {
    record.name = Trim(designation);
    return;
  }
  const std::size_t close = designation.find(')', open);
  if (close == std::string_view::npos) {
    record.name = "FOInvalid1";
  } else if (close < open + 2) {
    record.name = "FOInvalid2";
  } else {
    record.numberText = designation.substr(open, close - open + 1);
    std::string_view name = Trim(designation.substr(close + 1));
    name.remove_prefix(std::min(name.find_first_not_of('='), name.size()));
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    record.name = name;
  }
}

double ReadWithoutBlanks(std::string_view text) {
  std::string packed(text);
  std::erase(packed, ' ');
  return ReadLeadingDouble(packed);
}

}  // namespace

std::optional<PackedEpoch> DecodePackedEpoch(std::string_view packed) {
  if (packed.size() < 5) return std::nullopt;
  const std::optional<int> century = EpochDigit(packed[0]);
  const std::optional<int> month = EpochDigit(packed[3]);
  if (!century || !month) return std::nullopt;
  PackedEpoch epoch;
  epoch.year = 100 * *century + ReadLeadingInt(packed.substr(1, 2));
  epoch.month = *month;
  epoch.day = EpochDigit(packed[4]).value_or(0);
  if (epoch.year < 1950 || epoch.year > 9999 || epoch.month < 1 || epoch.month > 12)
    return std::nullopt;
  return epoch;
}

std::optional<OrbitRecord> ParseMpcorbRecord(std::string_view line, int kind) {
  line = line.substr(0, line.find_first_of("\r\n"));
  const std::optional<PackedEpoch> epoch = DecodePackedEpoch(Columns(line, 21, 25));
  if (!epoch) return std::nullopt;
  const double e = ReadLeadingDouble(Columns(line, 71, 79));
  if (!InRange(e, 0.00001, 0.99995)) return std::nullopt;
  const double m = ReadLeadingDouble(Columns(line, 27, 35));
  if (!InRange(m, 0.00001, 360.0)) return std::nullopt;

  OrbitRecord r;
  r.elementType = kind;
  r.epochYear = epoch->year;
  r.epochMonth = epoch->month;
  r.epochDay = epoch->day;
  r.eccentricity = e;
  r.meanAnomaly = m;
  r.packedDesignation = Columns(line, 1, 7);
  r.absoluteMagnitude = static_cast<float>(ReadLeadingDouble(Columns(line, 9, 13)));
  r.slope = static_cast<float>(ReadLeadingDouble(Columns(line, 15, 19)));
  r.argumentOfPerihelion = ReadLeadingDouble(Columns(line, 38, 46));
  r.ascendingNode = ReadLeadingDouble(Columns(line, 49, 57));
  r.inclination = ReadLeadingDouble(Columns(line, 60, 68));
  r.meanMotion = ReadLeadingDouble(Columns(line, 81, 91));
  r.semiMajorAxis = ReadLeadingDouble(Columns(line, 93, 103));

  if (Trim(Columns(line, 151, 160)) != kFindOrb) {
    r.numberText = Columns(line, 167, 174);
    r.name = Columns(line, 176, 194);
    return r;
  }
  TakeFindOrbDesignation(Columns(line, 167, 194), r);
  const char eighth = Column(line, 8);
  if (eighth != ' ' && eighth != '\0') {
    r.slope = 0.15f;
    r.absoluteMagnitude = static_cast<float>(ReadWithoutBlanks(Columns(line, 13, 18)));
  }
  return r;
}

void ParseMpcorbLine(std::string_view line, std::vector<OrbitRecord>& list, int kind) {
  if (std::optional<OrbitRecord> record = ParseMpcorbRecord(line, kind))
    list.push_back(std::move(*record));
}
