#include "orbits/element_blocks.h"

#include "foundation/number_text.h"
#include "foundation/time_conversions.h"
#include "orbits/designation_packing.h"

namespace {

constexpr std::size_t kNumberChars = 11;
constexpr std::size_t kNameChars = 49;
constexpr std::size_t kDesignationChars = 11;

double NumberValue(std::string_view line, std::string_view key) {
  return ReadLeadingDouble(BlockValue(line, key));
}

// Number, name, packed designation and the epoch of both block kinds.
OrbitRecord CommonFields(std::string_view line, std::string_view trkSub) {
  OrbitRecord r;
  r.numberText = BlockValue(line, "num").substr(0, kNumberChars);
  r.name = BlockValue(line, "name").substr(0, kNameChars);
  r.packedDesignation =
      FormatReportDesignation(r.numberText, r.name, trkSub, false).substr(0, kDesignationChars);
  r.epochJd = NumberValue(line, "epoch_jd");
  if (const std::optional<CalendarDateTime> date = JulianDateToDateTime(r.epochJd)) {
    r.epochYear = date->year;
    r.epochMonth = date->month;
    r.epochDay = date->day;
  }
  r.argumentOfPerihelion = NumberValue(line, "Peri");
  r.ascendingNode = NumberValue(line, "Node");
  r.inclination = NumberValue(line, "Incl");
  r.eccentricity = NumberValue(line, "e");
  return r;
}

}  // namespace

std::string BlockValue(std::string_view line, std::string_view key) {
  const std::string opening = " " + std::string(key) + "=[";
  const std::size_t start = line.find(opening);
  if (start == std::string_view::npos) return {};
  const std::size_t value = start + opening.size();
  const std::size_t end = line.find(']', value);
  if (end == std::string_view::npos) return {};
  return std::string(line.substr(value, end - value));
}

bool ParseMinorPlanetBlock(std::string_view line, std::vector<OrbitRecord>& list, int kind) {
  if (!line.starts_with("reg")) return false;
  OrbitRecord r = CommonFields(line, "REG0000");
  r.elementType = kind;
  r.absoluteMagnitude = static_cast<float>(NumberValue(line, "H"));
  r.slope = static_cast<float>(NumberValue(line, "G"));
  r.meanAnomaly = NumberValue(line, "M");
  r.meanMotion = NumberValue(line, "n");
  r.semiMajorAxis = NumberValue(line, "a");
  list.push_back(std::move(r));
  return true;
}

bool ParseCometBlock(std::string_view line, std::vector<OrbitRecord>& list) {
  if (!line.starts_with("cmt")) return false;
  OrbitRecord r = CommonFields(line, "CMT0000");
  r.elementType = kElementsComet;
  r.perihelionDistance = NumberValue(line, "q");
  if (const std::optional<CalendarDateTime> peri =
          JulianDateToDateTime(NumberValue(line, "peri_jd"))) {
    r.perihelionYear = peri->year;
    r.perihelionMonth = peri->month;
    r.perihelionDay = peri->day;
    r.perihelionHour = peri->hour;
    r.perihelionMinute = peri->minute;
    r.perihelionHours = peri->hour + peri->minute / 60.0;
  }
  list.push_back(std::move(r));
  return true;
}
