#include "orbits/comet_elements_line.h"

#include <cctype>
#include <cmath>

#include "foundation/number_text.h"
#include "foundation/time_conversions.h"

namespace {

// Columns counted from 1; the line is long enough for every field read.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  return line.substr(first - 1, last - first + 1);
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsCometLetter(char c) {
  return c == 'C' || c == 'D' || c == 'I' || c == 'P';
}

// Leading blanks skipped; single blanks between words kept; two blanks in a row end it.
std::string CometName(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  const std::size_t end = text.find("  ");
  std::string name(text.substr(0, end));
  if (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Far beyond any calendar day; keeps the integer parts defined.
constexpr double kDayLimit = 1e6;

struct PerihelionTime {
  int day = 0;
  double hours = 0.0;
};

PerihelionTime SplitDay(double day) {
  PerihelionTime t;
  t.day = static_cast<int>(day);
  t.hours = (day - t.day) * 24;
  return t;
}

}  // namespace

std::string ExtractPeriodicNumber(std::string_view name) {
  std::string number;
  bool digits = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == ' ') continue;
    if (IsDigit(c)) {
      number += c;
      digits = true;
      continue;
    }
    if (digits && IsCometLetter(c)) {
      number += c;
      if (i + 1 < name.size() && name[i + 1] == '-') number += name.substr(i + 1, 2);
    }
    break;
  }
  return number;
}

void StripNumberPrefix(std::string& name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) return;
  for (std::size_t i = 0; i < slash; ++i) {
    if (IsDigit(name[i])) {
      name.erase(0, slash + 1);
      return;
    }
  }
}

void ParseCometElementsLine(std::string_view line, std::vector<OrbitRecord>& list) {
  line = WithoutLineEnd(line);
  if (line.size() < kCometLineMinLength) return;
  const std::string_view q = Columns(line, 31, 39);
  if (q.find('.') == std::string_view::npos) return;

  OrbitRecord r;
  r.elementType = kElementsComet;
  r.perihelionYear = ReadLeadingInt(Columns(line, 15, 18));
  r.perihelionMonth = ReadLeadingInt(Columns(line, 20, 21));
  const double day = ReadLeadingDouble(Columns(line, 23, 29));
  if (!(std::fabs(day) < kDayLimit)) return;
  const PerihelionTime t = SplitDay(day);
  r.perihelionDay = t.day;
  r.perihelionHours = t.hours;
  r.perihelionHour = static_cast<int>(t.hours);
  r.perihelionMinute = static_cast<int>((t.hours - r.perihelionHour) * 60);
  r.perihelionDistance = ReadLeadingDouble(q);
  r.eccentricity = ReadLeadingDouble(Columns(line, 42, 49));
  r.argumentOfPerihelion = ReadLeadingDouble(Columns(line, 52, 59));
  r.ascendingNode = ReadLeadingDouble(Columns(line, 62, 69));
  r.inclination = ReadLeadingDouble(Columns(line, 72, 79));

  const int epochYear = ReadLeadingInt(Columns(line, 82, 85));
  if (epochYear >= 1800 && epochYear <= 3000) {
    r.epochYear = epochYear;
    r.epochMonth = ReadLeadingInt(Columns(line, 86, 87));
    r.epochDay = ReadLeadingInt(Columns(line, 88, 89));
  } else {
    r.epochYear = r.perihelionYear;
    r.epochMonth = r.perihelionMonth;
    r.epochDay = r.perihelionDay;
  }
  r.epochJd = DateToJulianDate(r.epochYear, r.epochMonth, r.epochDay, 0, 0, 0);
  r.absoluteMagnitude = static_cast<float>(ReadLeadingDouble(Columns(line, 92, 95)));
  r.slope = static_cast<float>(ReadLeadingDouble(Columns(line, 97, 100)));

  r.name = CometName(Columns(line, 103, 151));
  r.numberText = ExtractPeriodicNumber(r.name);
  StripNumberPrefix(r.name);
  list.push_back(std::move(r));
}
