#pragma once
// The session planner's inputs as the window keeps them between uses.

#include <string>

#include "tools/planner_filter.h"

struct SessionPlannerSettings {
  std::string startText;  // empty: now
  std::string stopText;   // empty: an hour after the start
  int stepChoice = 1;     // 0: 1 minute, 1: 10 minutes, 2: 60 minutes
  bool utc = true;
  double zoneHours = 0.0;  // local time minus UTC
  bool filterEnabled = false;
  PlannerAltitudeLimits limits;
};

// UTC mode, a step of 10 minutes and this machine's present zone offset.
SessionPlannerSettings DefaultSessionPlannerSettings();
