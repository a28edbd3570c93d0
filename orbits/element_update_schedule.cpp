/*
 * Decides whether the element files are due for an automatic update and runs it through a host.
 * The schedule index selects an interval, the older download time is measured against it, and a
 * due update needs an open database window before comets and then asteroids are fetched.
 */
#include "orbits/element_update_schedule.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace {

struct ScheduleEntry {
  std::string_view name;
  std::int64_t seconds;  // 0: no automatic update
};

// The position is the saved schedule index, so reordering entries would change the meaning of
// existing settings.
constexpr std::array<ScheduleEntry, 7> kSchedule{{{"Never", 0},
                                                  {"4 hours", 14400},
                                                  {"8 hours", 28800},
                                                  {"12 hours", 43200},
                                                  {"24 hours", 86400},
                                                  {"48 hours", 172800},
                                                  {"72 hours", 259200}}};

}  // namespace

std::string_view UpdateScheduleName(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(kSchedule.size())) return {};
  return kSchedule[static_cast<std::size_t>(index)].name;
}

std::optional<std::int64_t> UpdateIntervalSeconds(std::int32_t index) {
  // Index 0 has a name but no interval; returning its 0 seconds would make an update always due.
  if (index <= 0 || index >= static_cast<std::int32_t>(kSchedule.size())) return std::nullopt;
  return kSchedule[static_cast<std::size_t>(index)].seconds;
}

bool AutomaticUpdateDue(const KnownObjectSettings& settings, std::int64_t now) {
  const std::optional<std::int64_t> interval = UpdateIntervalSeconds(settings.updateSchedule);
  if (!interval) return false;
  // With a 4 hour schedule (14400) and downloads 5 and 1 hours ago, the older gives 18000, so an
  // update is due.
  const std::int64_t older = std::min(settings.lastAsteroidDownload, settings.lastCometDownload);
  return now - older >= *interval;
}

bool CheckAutoUpdate(bool reparse, const KnownObjectSettings& settings, std::int64_t now,
                     AutoUpdateHost& host) {
  if (reparse || !AutomaticUpdateDue(settings, now)) return false;
  if (!host.DatabaseWindowOpen()) host.OpenDatabaseWindow();
  // Asked again because opening may have failed.
  if (!host.DatabaseWindowOpen()) return false;
  host.Log("Starting automatic update.");
  host.UpdateComets();
  host.UpdateAsteroids();
  return true;
}

bool CheckAutoUpdateNow(bool reparse, AutoUpdateHost& host) {
  if (reparse) return false;
  KnownObjectSettings settings;
  LoadKnownObjectSettings(settings);
  return CheckAutoUpdate(false, settings, static_cast<std::int64_t>(std::time(nullptr)), host);
}
