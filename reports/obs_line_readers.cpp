#include "reports/obs_line_readers.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "foundation/number_text.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"
#include "imagemodel/fits_card.h"
#include "orbits/designation_packing.h"

namespace {

constexpr std::size_t kMaxCellChars = 4095;
constexpr int kFirstYear = 1800;
constexpr int kLastYear = 3000;

bool IsObsYear(int year) {
  return year >= kFirstYear && year <= kLastYear;
}

// Columns counted from 1.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  return line.substr(first - 1, last - first + 1);
}

std::string_view CutAtBlank(std::string_view text) {
  return text.substr(0, text.find(' '));
}

// A field read as a number; leading blanks are passed over, the number ends at a blank.
double FieldNumber(std::string_view field) {
  const std::size_t start = std::min(field.find_first_not_of(' '), field.size());
  return ReadLeadingDouble(CutAtBlank(field.substr(start)));
}

bool StartsWithYear(std::string_view text) {
  if (text.size() < 4 ||
      !std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return IsObsYear(ReadLeadingInt(text.substr(0, 4)));
}

void SetDesignation(std::string_view padded, ObsLine& out) {
  const std::string_view number = Columns(padded, 1, 5);
  const auto blanks = std::count(number.begin(), number.end(), ' ');
  if (blanks == 0) {
    out.permID = number;
    return;
  }
  if (blanks < 5) {
    out.trkSub = TrimBlanks(Columns(padded, 1, 12));
    return;
  }
  const std::string_view provisional = Columns(padded, 6, 12);
  const std::string unpacked =
      FitObsText(provisional.front() == '_' ? UnpackExtendedProvisional(provisional)
                                            : UnpackProvisionalDesignation(provisional),
                 kObsLineFieldBytes + 1);
  if (StartsWithYear(unpacked))
    out.provID = TrimBlanks(unpacked);
  else
    out.trkSub = TrimBlanks(provisional);
}

bool SetDate(std::string_view padded, ObsLine& out) {
  out.dateText = Columns(padded, 16, 32);
  out.preciseTime = padded[31] != ' ';
  out.year = ReadLeadingInt(Columns(padded, 16, 19));
  out.month = ReadLeadingInt(Columns(padded, 21, 22));
  if (!IsObsYear(out.year) || out.month < 1 || out.month > 12) return false;
  const double day = FieldNumber(Columns(padded, 24, 32));
  out.day = static_cast<int>(day);
  const double hours = (day - out.day) * 24.0;
  out.hour = static_cast<int>(hours);
  const double minutes = (hours - out.hour) * 60.0;
  out.minute = static_cast<int>(minutes);
  out.seconds = (minutes - out.minute) * 60.0;
  out.time = MakeTime64Utc(out.year, out.month, out.day, out.hour, out.minute,
                           static_cast<int>(out.seconds));
  return true;
}

void SetPosition(std::string_view padded, ObsLine& out) {
  out.raText = Columns(padded, 33, 44);
  out.preciseRA = padded[43] != ' ';
  out.decText = Columns(padded, 45, 56);
  const RaDec position = SexagesimalPartsToDegrees(
      FieldNumber(Columns(padded, 33, 34)), FieldNumber(Columns(padded, 36, 37)),
      FieldNumber(Columns(padded, 39, 44)), FieldNumber(Columns(padded, 45, 47)),
      FieldNumber(Columns(padded, 49, 50)), FieldNumber(Columns(padded, 52, 56)),
      padded[44] == '-');
  out.ra = position.ra;
  out.dec = position.dec;
}

// The second line of a satellite, roving or radar observation.
void SetSecondLine(std::string_view second, ObsLine& out) {
  std::string padded(second);
  padded.resize(std::max<std::size_t>(padded.size(), 80), ' ');
  if (out.satellite) {
    out.satelliteLine = Columns(padded, 33, 69);
  } else if (out.roving) {
    const double longitude = FieldNumber(Columns(padded, 35, 44));
    out.pos1 = longitude >= 180.0 ? -(360.0 - longitude) : longitude;
    out.pos2 = FieldNumber(Columns(padded, 46, 55));
    out.pos3 = ReadLeadingInt(Columns(padded, 57, 61));
  } else {
    out.radarLine = FitObsText(second, kObsLineRawBytes);
  }
}

std::string_view UpToLineEnd(std::string_view line) {
  return line.substr(0, std::min(line.find_first_of(std::string_view("\r\n\0", 3)), line.size()));
}

std::vector<std::string> SplitCells(std::string_view line) {
  std::vector<std::string> cells(1);
  for (const char c : line) {
    if (c == '\r' || c == '\n') continue;
    if (c == '|')
      cells.emplace_back();
    else if (cells.back().size() < kMaxCellChars)
      cells.back() += c;
  }
  for (std::string& cell : cells) cell = TrimBlanks(cell);
  return cells;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsCommentLine(std::string_view line) {
  return !line.empty() && (line.front() == '!' || line.front() == '#');
}

// The digits directly after the last '.'.
std::size_t DecimalDigits(std::string_view text) {
  const std::size_t point = text.rfind('.');
  if (point == std::string_view::npos) return 0;
  const std::string_view after = text.substr(point + 1);
  return std::min(after.find_first_not_of("0123456789"), after.size());
}

int ReadInt(std::string_view text, std::size_t position, std::size_t count) {
  return position < text.size() ? ReadLeadingInt(text.substr(position, count)) : 0;
}

}  // namespace

std::optional<ObsLine> ParseMpc1992ObsLine(std::string_view line) {
  line = UpToLineEnd(line);
  if (line.size() < 40 || line.size() > 80) return std::nullopt;
  const std::string padded = std::string(80 - line.size(), ' ') + std::string(line);
  ObsLine out;
  out.rawLine = padded;
  out.designation = Columns(padded, 1, 12);
  SetDesignation(padded, out);
  out.discovery = padded[12];
  out.note1 = padded[13];
  out.note2 = padded[14];
  out.satellite = out.note2 == 'S';
  out.radar = out.note2 == 'R';
  if (!SetDate(padded, out)) return std::nullopt;
  SetPosition(padded, out);
  out.magnitudeText = Columns(padded, 66, 70);
  out.preciseMagnitude = padded[69] != ' ';
  out.magnitude = FieldNumber(out.magnitudeText);
  out.band = padded[70];
  out.station = Columns(padded, 78, 80);
  out.roving = out.station == "247";
  return out;
}

bool IsMpc1992ObsFile(std::string_view path) {
  const auto lines = ReadObsFileLines(path);
  return lines && std::any_of(lines->begin(), lines->end(), [](const std::string& line) {
           return ParseMpc1992ObsLine(line).has_value();
         });
}

bool ReadMpc1992ObsFile(std::string_view path, ObsLineList& list) {
  const auto lines = ReadObsFileLines(path);
  if (!lines) return false;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    std::optional<ObsLine> line = ParseMpc1992ObsLine((*lines)[i]);
    if (!line) continue;
    if (line->satellite || line->roving || line->radar) {
      if (++i == lines->size()) break;
      const std::string_view second = UpToLineEnd((*lines)[i]);
      if (second.substr(0, 12) != line->designation) continue;
      SetSecondLine(second, *line);
    }
    list.push_back(std::move(*line));
  }
  return true;
}

void MapAdesHeaderColumn(AdesColumnMap& map, std::string_view cell, int index) {
  static constexpr std::array<std::string_view, kAdesColumnCount> kLabels = {
      "permID", "provID", "trkSub", "stn",   "obsTime", "ra",     "dec", "mag",
      "pos1",   "pos2",   "pos3",   "notes", "remarks", "logSNR", "band"};
  for (std::size_t column = 0; column < kLabels.size(); ++column) {
    if (EqualNoCase(cell, kLabels[column])) map[column] = index + kAdesColumnBase;
  }
}

bool ParseAdesPsvHeader(std::string_view line, AdesColumnMap& map) {
  map.fill(0);
  const std::vector<std::string> cells = SplitCells(line);
  for (std::size_t i = 0; i < cells.size(); ++i)
    MapAdesHeaderColumn(map, cells[i], static_cast<int>(i));
  return map[kAdesObsTime] != 0 &&
         (map[kAdesPermID] != 0 || map[kAdesProvID] != 0 || map[kAdesTrkSub] != 0);
}

bool ParseAdesObsTime(std::string_view text, ObsLine& line) {
  const int year = ReadInt(text, 0, 4);
  const int month = ReadInt(text, 5, 2);
  if (!IsObsYear(year) || month < 1 || month > 12) return false;
  line.year = year;
  line.month = month;
  line.day = ReadInt(text, 8, 2);
  line.hour = ReadInt(text, 11, 2);
  line.minute = ReadInt(text, 14, 2);
  line.preciseTime = text.size() > 19 && text[19] == '.';
  line.seconds =
      text.size() > 17 ? ReadLeadingDouble(text.substr(17, line.preciseTime ? 4 : 2)) : 0.0;
  line.time =
      MakeTime64Utc(year, month, line.day, line.hour, line.minute, static_cast<int>(line.seconds));
  return true;
}

void StoreAdesCell(const AdesColumnMap& map, ObsLine& line, std::string_view cell, int index) {
  const int key = index + kAdesColumnBase;
  const auto is = [&](AdesColumn column) { return map[column] == key; };
  if (is(kAdesPermID)) line.permID = FitObsText(cell, kObsLineIdBytes);
  if (is(kAdesProvID)) line.provID = FitObsText(cell, kObsLineIdBytes);
  if (is(kAdesTrkSub)) line.trkSub = FitObsText(cell, kObsLineIdBytes);
  if (is(kAdesNotes)) line.notes = FitObsText(cell, kObsLineFieldBytes);
  if (is(kAdesRemarks)) line.remarks = FitObsText(cell, kObsLineRemarksBytes);
  if (is(kAdesLogSNR)) line.logSNR = FitObsText(cell, kObsLineIdBytes);
  if (is(kAdesStn)) {
    line.station = FitObsText(cell, kObsLineStationBytes);
    line.roving = line.station == "247";
  }
  if (is(kAdesObsTime)) ParseAdesObsTime(cell, line);
  if (is(kAdesRa)) {
    line.ra = ReadLeadingDouble(cell);
    line.preciseRA = DecimalDigits(cell) == 5;
  }
  if (is(kAdesDec)) line.dec = ReadLeadingDouble(cell);
  if (is(kAdesMag)) {
    line.magnitude = ReadLeadingDouble(cell);
    line.preciseMagnitude = DecimalDigits(cell) == 2;
  }
  if (is(kAdesPos1)) line.pos1 = ReadLeadingDouble(cell);
  if (is(kAdesPos2)) line.pos2 = ReadLeadingDouble(cell);
  if (is(kAdesPos3)) line.pos3 = ReadLeadingDouble(cell);
  if (is(kAdesBand)) line.band = cell.empty() ? '\0' : cell.front();
}

std::optional<ObsLine> ParseAdesPsvRow(std::string_view line, const AdesColumnMap& map) {
  ObsLine out;
  const std::vector<std::string> cells = SplitCells(line);
  for (std::size_t i = 0; i < cells.size(); ++i)
    StoreAdesCell(map, out, cells[i], static_cast<int>(i));
  if (!IsObsYear(out.year)) return std::nullopt;
  out.ades = true;
  out.designation = FormatReportDesignation(out.permID, out.provID, out.trkSub, false);
  out.discovery = ' ';
  out.note1 = out.notes.find('K') != std::string::npos ? 'K' : ' ';
  out.note2 = out.roving ? 'V' : 'C';
  return out;
}

namespace {

std::optional<AdesColumnMap> FindAdesHeader(const std::vector<std::string>& lines) {
  AdesColumnMap map{};
  for (const std::string& line : lines) {
    if (!IsCommentLine(line) && ParseAdesPsvHeader(line, map)) return map;
  }
  return std::nullopt;
}

}  // namespace

bool IsAdesPsvObsFile(std::string_view path) {
  const auto lines = ReadObsFileLines(path);
  return lines && FindAdesHeader(*lines).has_value();
}

bool ReadAdesPsvObsFile(std::string_view path, ObsLineList& list) {
  const auto lines = ReadObsFileLines(path);
  if (!lines) return false;
  const std::optional<AdesColumnMap> map = FindAdesHeader(*lines);
  if (!map) return false;
  for (const std::string& line : *lines) {
    if (IsCommentLine(line)) continue;
    if (std::optional<ObsLine> row = ParseAdesPsvRow(line, *map)) list.push_back(std::move(*row));
  }
  return true;
}
