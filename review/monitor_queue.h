#pragma once
// The monitor queue's run logic: each tick lists the watched folder, follows new datasets until
// their image count stops growing, ignores or splits them, and runs the ready ones one at a
// time through a launcher. The clock and the launcher come from the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "review/dataset_launcher.h"
#include "review/monitor_queue_settings.h"

namespace review {

enum MonitorQueueState : std::int32_t {
  kDatasetPresentAtStart = 100,
  kDatasetNew = 200,
  kDatasetReady = 300,
  kDatasetProcessing = 400,
  kDatasetCompleted = 500,
  kDatasetRemoved = 600,
};

struct MonitorQueueEntry {
  std::string folder;     // the subfolder's name
  std::string key;        // GetDatasetKey of the name
  std::string stateText;  // "New", "Ready", "Processing", "Completed", "Failed (exit code 2)"
  std::unique_ptr<LaunchedRun> run;
  std::int32_t state = kDatasetPresentAtStart;
  std::int32_t imageCount = 0;    // the highest count seen
  std::int64_t lastIncrease = 0;  // seconds since 1970
  std::int32_t row = -1;
  bool removalMark = false;
};

bool HasRow(const MonitorQueueEntry& entry);

struct MonitorTickResult {
  bool rebuildList = false;                // rows were removed; indices renumbered
  std::optional<std::string> launchError;  // monitoring must stop
};

class MonitorQueue {
 public:
  using Clock = std::function<std::int64_t()>;  // whole seconds

  MonitorQueue(DatasetLauncher& launcher, Clock clock);

  // The next tick forgets every entry and takes what the folder holds as present at start.
  void Start() { firstTick_ = true; }
  MonitorTickResult Tick(const MonitorQueueSettings& s);
  // The entries of these rows become "Removed" (a running one runs on, no longer watched).
  void Remove(std::span<const int> rows);

  const std::vector<MonitorQueueEntry>& Entries() const { return entries_; }
  int RowCount() const { return rowCount_; }

 private:
  void TakePresentFolders(const std::vector<std::string>& folders);
  void AddNewFolders(const std::vector<std::string>& folders);
  bool FollowNew(MonitorQueueEntry& e, const MonitorQueueSettings& s, std::int64_t now);
  void FollowProcessing(MonitorQueueEntry& e, const std::string& watched);
  std::optional<std::string> LaunchNext(const MonitorQueueSettings& s);
  void SetState(MonitorQueueEntry& e, std::int32_t state, std::string text);
  void RenumberRows();

  DatasetLauncher& launcher_;
  Clock clock_;
  std::vector<MonitorQueueEntry> entries_;
  int rowCount_ = 0;
  bool firstTick_ = false;
};

}  // namespace review
