#include "tools/planner_time_range.h"

#include <cmath>
#include <cstdlib>

#include "tools/date_time_text.h"

namespace {

constexpr double kMostZoneHours = 14.0;

// A local text becomes UTC by the offset.
bool ReadTime(const std::string& text, const PlannerRangeInputs& inputs, double& time) {
  if (!IsValidDateTimeText(text) || !ParseDateTimeText(text, time)) return false;
  if (!inputs.utc) time -= inputs.zoneHours * 3600.0;
  return true;
}

}  // namespace

int PlannerStepMinutes(int stepChoice) {
  switch (stepChoice) {
    case 0:
      return 1;
    case 1:
      return 10;
    case 2:
      return 60;
    default:
      return 0;
  }
}

std::variant<PlannerRange, std::string> ReadPlannerRange(const PlannerRangeInputs& inputs) {
  PlannerRange range;
  if (!ReadTime(inputs.startText, inputs, range.start))
    return std::string("Invalid start time: please use YYYY-MM-DD HH:MM:SS");
  if (!ReadTime(inputs.stopText, inputs, range.stop))
    return std::string("Invalid stop time: please use YYYY-MM-DD HH:MM:SS");
  if (range.stop < range.start) return std::string("Stop time is before start time");
  range.stepMinutes = PlannerStepMinutes(inputs.stepChoice);
  return range;
}

bool ParseZoneHours(const std::string& text, double& hours) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return false;
  if (std::fabs(value) > kMostZoneHours) return false;
  hours = value;
  return true;
}
