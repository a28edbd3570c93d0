#pragma once
// The session planner's time range: its start and stop texts, in UTC or in local time by the
// planner's time-zone offset, and its step choice.

#include <optional>
#include <span>
#include <string>
#include <variant>

struct PlannerRangeInputs {
  std::string startText;  // "YYYY-MM-DD HH:MM:SS"
  std::string stopText;
  int stepChoice = 0;  // 0: 1 minute, 1: 10 minutes, 2: 60 minutes
  bool utc = true;
  double zoneHours = 0.0;  // local time minus UTC
};

struct PlannerRange {
  double start = 0.0;  // seconds since 1970 UTC
  double stop = 0.0;
  int stepMinutes = 0;
};

// 1, 10 or 60 by the choice; 0 for another choice.
int PlannerStepMinutes(int stepChoice);

// The range, or the message that says which input is wrong.
std::variant<PlannerRange, std::string> ReadPlannerRange(const PlannerRangeInputs& inputs);

// The message of the first of the six altitude limits (minimum and maximum of Moon, Sun and
// target) outside -90 to 90 degrees, with 1e-4 to spare.
std::optional<std::string> CheckPlannerLimits(std::span<const double, 6> limits);

// A zone offset text in hours (-14 to 14); false when it is not one.
bool ParseZoneHours(const std::string& text, double& hours);
