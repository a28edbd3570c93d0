#pragma once
// The session planner's time range: its start and stop texts, in UTC or in local time by the
// planner's time-zone offset, and its step choice.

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

// A zone offset text in hours (-14 to 14); false when it is not one.
bool ParseZoneHours(const std::string& text, double& hours);
