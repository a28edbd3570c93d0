#include "satellites/iod_report_edits.h"

#include <cmath>
#include <cstdint>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "satellites/iod_observations.h"
#include "satellites/text_lines.h"

namespace {

constexpr std::size_t kShortestRewritten = 64;
constexpr std::size_t kTimeAt = 23;  // columns 24-40, from 0
constexpr std::size_t kTimeChars = 17;

// Columns first.. of width take the text up to its first NUL, CR or LF, then blanks.
void PutText(std::string& line, std::size_t first, std::size_t width, const char* text) {
  bool ended = false;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = ended ? '\0' : text[i];
    ended = ended || c == '\0' || c == '\r' || c == '\n';
    line[first - 1 + i] = ended ? ' ' : c;
  }
}

void PutCodes(std::string& line, std::size_t first, std::string_view code) {
  line.replace(first - 1, code.size(), code);
}

std::string_view LineEnd(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
  return line.substr(end);
}

// The time's UTC fields in columns 24-40, rounded to the millisecond first.
bool PutTime(std::string& line, double time) {
  const auto millis = static_cast<std::int64_t>(std::llround(time * 1000.0));
  const std::int64_t whole = millis >= 0 ? millis / 1000 : (millis - 999) / 1000;
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return false;
  const std::string text =
      PrintfText("%i%02i%02i%02i%02i%02i%03i", c->tm_year + 1900, c->tm_mon + 1, c->tm_mday,
                 c->tm_hour, c->tm_min, c->tm_sec, static_cast<int>(millis - whole * 1000));
  if (text.size() != kTimeChars) return false;
  line.replace(kTimeAt, kTimeChars, text);
  return true;
}

}  // namespace

std::string ApplyIodOverrides(const IodReportSettings& s, std::string_view line) {
  const std::string_view end = LineEnd(line);
  std::string body(line.substr(0, line.size() - end.size()));
  if (body.size() < kShortestRewritten || !ParseIodLine(body)) return std::string(line);
  if (s.overrideBehaviour && body.size() < 66) body.resize(66, ' ');
  if (s.overrideObjectNumber) PutText(body, 1, 5, s.objectNumber);
  if (s.overrideDesignation) PutText(body, 7, 9, s.designation);
  if (s.overrideStation) PutText(body, 17, 4, s.station);
  if (s.overrideCondition) body[21] = IodConditionCode(s.conditionIndex);
  if (s.overrideTimeUncertainty) PutCodes(body, 42, IodTimeUncertaintyCode(s.timeUncertaintyIndex));
  if (s.overridePositionUncertainty)
    PutCodes(body, 63, IodPositionUncertaintyCode(s.positionUncertaintyIndex));
  if (s.overrideBehaviour) body[65] = IodBehaviourCode(s.behaviourIndex);
  return body + std::string(end);
}

std::string ApplyIodOverridesToText(const IodReportSettings& settings, std::string_view text) {
  std::string out;
  ForEachRawTextLine(text, kIodTextLineChars,
                     [&](std::string_view line) { out += ApplyIodOverrides(settings, line); });
  return out;
}

std::string AddSimulatedError(std::string_view text, int mode, double amount) {
  std::string out;
  ForEachTextLine(text, kIodTextLineChars, [&](std::string_view line) {
    std::string rewritten(line);
    const std::optional<IodLineReading> reading = ParseIodLine(line);
    if (reading) {
      IodAngles angles = reading->angles;
      double time = reading->time;
      if (mode == kSimulatedTimeError) {
        time += amount;
      } else if (mode == kSimulatedPositionError) {
        angles.rightAscension += amount / 3600.0;
        angles.declination += amount / 3600.0;
        amount = -amount;
      }
      if (PutTime(rewritten, time))
        FormatIodAngles(rewritten, angles.angleFormatCode, angles.rightAscension,
                        angles.declination);
      else
        rewritten = std::string(line);
    }
    out += rewritten;
    out += '\n';
  });
  return out;
}
