#include "reports/satellite_obs_readers.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/precession.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"

namespace {

constexpr std::size_t kMaxLineChars = 255;

// Lines without CR and LF, cut at kMaxLineChars.
std::optional<std::vector<std::string>> ReadShortLines(std::string_view path) {
  auto lines = ReadObsFileLines(path);
  if (!lines) return std::nullopt;
  for (std::string& line : *lines) {
    std::erase(line, '\r');
    if (line.size() > kMaxLineChars) line.resize(kMaxLineChars);
  }
  return lines;
}

// Positions from 0; blank past the end.
char At(std::string_view line, std::size_t position) {
  return position < line.size() ? line[position] : ' ';
}
std::string_view Part(std::string_view line, std::size_t first, std::size_t count) {
  return first < line.size() ? line.substr(first, count) : std::string_view();
}
int PartInt(std::string_view line, std::size_t first, std::size_t count) {
  return ReadLeadingInt(Part(line, first, count));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// 0.d... of the digits; a non-digit counts as 0.
double Fraction(std::string_view line, std::size_t first, std::size_t count) {
  double value = 0.0, scale = 0.1;
  for (std::size_t i = first; i < first + count; ++i, scale /= 10.0) {
    const char c = At(line, i);
    if (IsDigit(c)) value += (c - '0') * scale;
  }
  return value;
}

// Two digits, a point and one digit.
double Magnitude(std::string_view line, std::size_t whole, std::size_t tenth) {
  return ReadLeadingDouble(std::string(Part(line, whole, 2)) + '.' + At(line, tenth));
}

// Each magnitude's tenth is tenthOffset after its first digit; a magnitude is present when
// either of the two positions after its first digit is not blank.
double CombinedMagnitude(std::string_view line, std::size_t first, std::size_t second,
                         std::size_t tenthOffset) {
  const double m1 = Magnitude(line, first, first + tenthOffset);
  const double m2 = Magnitude(line, second, second + tenthOffset);
  if (At(line, first + 1) != ' ' || At(line, first + 2) != ' ') {
    return At(line, second + 1) != ' ' || At(line, second + 2) != ' ' ? (m1 + m2) / 2.0 : m1;
  }
  return m2;
}

double ClampSeconds(double seconds) {
  return seconds > 59.9998 ? 59.9999 : std::max(seconds, 0.0);
}

void SetPosition(ObsLine& line, const RaDec& position, char epoch) {
  RaDec at = position;
  if (epoch == '4') {
    const SkyPoint j2000 = PrecessB1950ToJ2000({position.ra, position.dec});
    at = {j2000.ra, j2000.dec};
  }
  line.ra = at.ra;
  line.dec = at.dec;
}

void SetTime(ObsLine& line, int year, int month, int day, int hour, int minute, double seconds) {
  line.year = year;
  line.month = month;
  line.day = day;
  line.hour = hour;
  line.minute = minute;
  line.seconds = seconds;
  line.time = MakeTime64Utc(year, month, day, hour, minute, static_cast<int>(seconds));
}

struct RdeHeader {
  std::string station;
  int year = 0;  // two digits
  int month = 0;
  int day = 0;
  char epoch = ' ';
};

ObsLine RdeObservation(std::string_view text, const RdeHeader& header) {
  ObsLine line;
  line.provID = InternationalDesignation(Part(text, 0, 2), Part(text, 2, 3), PartInt(text, 5, 2));
  line.station = header.station;
  SetTime(line, 2000 + header.year, header.month, header.day, PartInt(text, 8, 2),
          PartInt(text, 10, 2), ReadLeadingDouble(Part(text, 12, 5)));
  SetPosition(
      line,
      SexagesimalPartsToDegrees(PartInt(text, 18, 2), PartInt(text, 20, 2), PartInt(text, 22, 2),
                                PartInt(text, 25, 2), PartInt(text, 27, 2), PartInt(text, 29, 2),
                                At(text, 24) == '-'),
      header.epoch);
  line.magnitude = CombinedMagnitude(text, 31, 35, 3);
  return line;
}

std::optional<ObsLine> UkObservation(std::string_view text) {
  const char format = At(text, 33);
  if (text.size() <= 49 || (format != '1' && format != '2' && format != '3')) return std::nullopt;
  ObsLine line;
  line.provID = InternationalDesignation(Part(text, 0, 2), Part(text, 2, 3), PartInt(text, 5, 2));
  line.station = Part(text, 7, 4);
  double fraction = Fraction(text, 23, 4);
  if (fraction > 0.998) fraction = 0.999;
  SetTime(line, 2000 + PartInt(text, 11, 2), PartInt(text, 13, 2), PartInt(text, 15, 2),
          PartInt(text, 17, 2), PartInt(text, 19, 2), PartInt(text, 21, 2) + fraction);
  const double raSeconds = ClampSeconds(format == '1' ? PartInt(text, 38, 2) + Fraction(text, 40, 2)
                                                      : 60.0 * Fraction(text, 38, 4));
  double decMinutes = PartInt(text, 45, 2);
  double decSeconds = 0.0;
  if (format == '1') {
    decSeconds = PartInt(text, 47, 2) + Fraction(text, 49, 1);
  } else if (format == '2') {
    decSeconds = 60.0 * Fraction(text, 47, 3);
  } else {
    const double minutes = 60.0 * Fraction(text, 45, 5);
    decMinutes = static_cast<int>(minutes);
    decSeconds = (minutes - decMinutes) * 60.0;
  }
  SetPosition(line,
              SexagesimalPartsToDegrees(PartInt(text, 34, 2), PartInt(text, 36, 2), raSeconds,
                                        PartInt(text, 43, 2), decMinutes, ClampSeconds(decSeconds),
                                        At(text, 42) == '-'),
              At(text, 54));
  line.magnitude = CombinedMagnitude(text, 68, 71, 2);
  return line;
}

}  // namespace

std::string InternationalDesignation(std::string_view year, std::string_view launch, int piece) {
  std::string letters;
  for (int n = piece; n > 0 && letters.size() < 3; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  letters.resize(3, ' ');
  return std::string(year) + ' ' + std::string(launch) + letters;
}

bool ReadRdeObsFile(std::string_view path, ObsLineList& list) {
  const auto lines = ReadShortLines(path);
  if (!lines) return false;
  RdeHeader header;
  for (const std::string& text : *lines) {
    if (text.size() == 2) {
      header.day = ReadLeadingInt(text);
    } else if (text.size() == 20 && text[4] == ' ' && text[9] == ' ') {
      header.station = text.substr(0, 4);
      header.year = ReadLeadingInt(text.substr(5, 2));
      header.month = ReadLeadingInt(text.substr(7, 2));
      header.epoch = text[19];
    } else if (text.size() > 29 && header.year >= 1) {
      list.push_back(RdeObservation(text, header));
    }
  }
  return true;
}

bool ReadUkObsFile(std::string_view path, ObsLineList& list) {
  const auto lines = ReadShortLines(path);
  if (!lines) return false;
  for (const std::string& text : *lines) {
    if (std::optional<ObsLine> line = UkObservation(text)) list.push_back(std::move(*line));
  }
  return true;
}
