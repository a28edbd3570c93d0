#include "tools/planner_time_range.h"

#include <cmath>
#include <cstdio>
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
  if (!IsValidDateTimeText(inputs.startText))
    return std::string("Invalid start date.\r\nMust be in YYYY-MM-DD HH:MM:SS");
  if (!IsValidDateTimeText(inputs.stopText))
    return std::string("Invalid stop date.\r\nMust be in YYYY-MM-DD HH:MM:SS");
  PlannerRange range;
  if (!ReadTime(inputs.startText, inputs, range.start))
    return std::string("Start date does not appear to be valid");
  if (!ReadTime(inputs.stopText, inputs, range.stop))
    return std::string("Stop date does not appear to be valid");
  const double d = range.stop - range.start;
  if (d < 60) return std::string("Stop date must be at least one minute after start date");
  // One day, ten days and sixty days, each with two minutes to spare.
  constexpr struct {
    double most;
    const char* text;
  } kLimits[] = {{86520, "Duration must not exceed 1 day when using 1 minute step size"},
                 {864120, "Duration must not exceed 10 days when using 10 minute step size"},
                 {5184120, "Duration must not exceed 60 days when using 60 minute step size"}};
  if (inputs.stepChoice < 0 || inputs.stepChoice > 2) return std::string("Invalid step size");
  if (d > kLimits[inputs.stepChoice].most) return std::string(kLimits[inputs.stepChoice].text);
  range.stepMinutes = PlannerStepMinutes(inputs.stepChoice);
  return range;
}

std::optional<std::string> CheckPlannerLimits(std::span<const double, 6> limits) {
  static const char* const kNames[] = {"Min moon altitude",   "Max moon altitude",
                                       "Min sun altitude",    "Max sun altitude",
                                       "Min target altitude", "Max target altitude"};
  for (std::size_t i = 0; i < 6; ++i) {
    char text[160];
    if (limits[i] < -90 - 1e-4) {
      std::snprintf(text, sizeof text, "[%s] must be >= [%f]", kNames[i], -90.0);
      return std::string(text);
    }
    if (limits[i] > 90 + 1e-4) {
      std::snprintf(text, sizeof text, "[%s] must be <= [%f]", kNames[i], 90.0);
      return std::string(text);
    }
  }
  return std::nullopt;
}

bool ParseZoneHours(const std::string& text, double& hours) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return false;
  if (std::fabs(value) > kMostZoneHours) return false;
  hours = value;
  return true;
}
