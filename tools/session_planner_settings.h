#pragma once
// The session planner's inputs as the window keeps them between uses.

#include <string>
#include <vector>

#include "tools/planner_filter.h"

struct SessionPlannerSettings {
  std::string startText;  // empty: now
  std::string stopText;   // empty: a day after the start
  int stepChoice = 1;     // 0: 1 minute, 1: 10 minutes, 2: 60 minutes
  bool utc = true;
  double zoneHours = 0.0;  // local time minus UTC
  bool filterEnabled = false;
  PlannerAltitudeLimits limits;
  int dateFormat = 1;  // of the list: 0 year-month-decimal day, 1 date and time
};

// UTC mode, a step of 10 minutes and this machine's present zone offset.
SessionPlannerSettings DefaultSessionPlannerSettings();

// settings_session_planner.dat in the data folder: version word 0x20002 and the 376-byte
// record. The offset is stored in whole hours where the record has it and, so that a zone of
// half hours comes back whole, as a double in the record's spare bytes.
std::vector<unsigned char> EncodeSessionPlannerSettings(const SessionPlannerSettings& settings);
// False, with settings unchanged, for a missing or short file or another version word.
bool LoadSessionPlannerSettings(SessionPlannerSettings& settings);
bool SaveSessionPlannerSettings(const SessionPlannerSettings& settings);
