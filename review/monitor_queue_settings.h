#pragma once
// "/settings_monitor_queue.dat": the monitor queue's watched folder, how it processes a
// dataset, when a dataset is ready, which it ignores or splits, and its timer period.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace review {

struct MonitorQueueSettings {
  std::string watchedFolder;  // up to 4095 characters each
  std::string luaScript;
  bool ignoreSmall = true;
  bool splitLarge = false;
  std::int32_t mode = 0;  // 0 the automatic run, else the Lua script
  std::int32_t minimumImages = 11;
  std::int32_t splitThreshold = 100;  // split when the count is above it
  std::int32_t imagesPerPart = 50;
  std::int32_t readyDelay = 5;     // seconds since the count last rose
  std::int32_t timerPeriod = 250;  // milliseconds
  bool background = false;

  bool operator==(const MonitorQueueSettings&) const = default;
};

constexpr std::int32_t kMonitorQueueSettingsVersion = 0x20006;
constexpr std::int32_t kMonitorQueueEarlierVersion = 0x20005;
constexpr std::size_t kMonitorQueueRecordBytes = 8280;
constexpr std::size_t kMonitorQueueEarlierRecordBytes = 4176;
constexpr const char* kMonitorQueueSettingsFile = "/settings_monitor_queue.dat";

// The numbers, flags and mode of "Load Defaults"; the folder, script and background flag stay.
void ApplyMonitorQueueDefaults(MonitorQueueSettings& s);

std::vector<unsigned char> EncodeMonitorQueueSettings(const MonitorQueueSettings& s);
// The defaults first; 0x20006 whole, 0x20005 converted (the automatic run, no script, not in
// the background); false (defaults kept) for another version or a short record.
bool DecodeMonitorQueueSettings(std::span<const unsigned char> bytes, MonitorQueueSettings& s);

bool LoadMonitorQueueSettings(MonitorQueueSettings& s);
bool SaveMonitorQueueSettings(const MonitorQueueSettings& s);

// The arguments of one run of the program over a dataset folder.
std::vector<std::string> MonitorRunArguments(const MonitorQueueSettings& s,
                                             const std::string& dataset);

}  // namespace review
