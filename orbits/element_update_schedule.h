#pragma once
// The automatic update of the element files: the schedule of the known-object settings and the
// check that the database load runs before it reads the files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orbits/known_object_settings.h"

// "Never", "4 hours" ... "72 hours" by schedule index; empty for an unknown index.
std::string_view UpdateScheduleName(std::int32_t index);
// Seconds between automatic updates; nothing for "Never" and unknown indices.
std::optional<std::int64_t> UpdateIntervalSeconds(std::int32_t index);

// Due when the older of the two last downloads (0: never) lies at least one interval back.
bool AutomaticUpdateDue(const KnownObjectSettings& settings, std::int64_t now);

// What the check needs of the program; called on the load thread.
class AutoUpdateHost {
 public:
  virtual ~AutoUpdateHost() = default;
  virtual bool DatabaseWindowOpen() = 0;
  // Asks the main window to open the database window (message 32858).
  virtual void OpenDatabaseWindow() = 0;
  virtual void Log(std::string text) = 0;
  // The comet download with its cache rebuild, then the asteroid download, unpacking and
  // reload; a failure of either leaves the files as they were.
  virtual void UpdateComets() = 0;
  virtual void UpdateAsteroids() = 0;
};

// Nothing while a reparse is asked for or the update is not due; true when the update ran.
bool CheckAutoUpdate(bool reparse, const KnownObjectSettings& settings, std::int64_t now,
                     AutoUpdateHost& host);

// The check as the load thread runs it: the saved settings at the present time.
bool CheckAutoUpdateNow(bool reparse, AutoUpdateHost& host);
