#include "tools/session_planner_settings.h"

#include <ctime>

SessionPlannerSettings DefaultSessionPlannerSettings() {
  SessionPlannerSettings settings;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) settings.zoneHours = local.tm_gmtoff / 3600.0;
  return settings;
}
