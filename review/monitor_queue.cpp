#include "review/monitor_queue.h"

#include <algorithm>

#include "review/monitor_queue_folders.h"

namespace review {

bool HasRow(const MonitorQueueEntry& entry) {
  return entry.state != kDatasetPresentAtStart && entry.state != kDatasetRemoved;
}

MonitorQueue::MonitorQueue(DatasetLauncher& launcher, Clock clock)
    : launcher_(launcher), clock_(std::move(clock)) {}

MonitorTickResult MonitorQueue::Tick(const MonitorQueueSettings& s) {
  MonitorTickResult result;
  const std::vector<std::string> folders = ListSubfolders(s.watchedFolder);
  if (firstTick_) TakePresentFolders(folders);
  AddNewFolders(folders);
  const std::int64_t now = clock_();
  for (MonitorQueueEntry& e : entries_) {
    if (e.state == kDatasetNew && FollowNew(e, s, now)) result.rebuildList = true;
    if (e.state == kDatasetProcessing) FollowProcessing(e, s.watchedFolder);
  }
  if (result.rebuildList) RenumberRows();
  result.launchError = LaunchNext(s);
  return result;
}

void MonitorQueue::TakePresentFolders(const std::vector<std::string>& folders) {
  firstTick_ = false;
  entries_.clear();
  rowCount_ = 0;
  for (const std::string& name : folders) {
    MonitorQueueEntry e;
    e.folder = name;
    e.key = GetDatasetKey(name);
    entries_.push_back(std::move(e));
  }
}

void MonitorQueue::AddNewFolders(const std::vector<std::string>& folders) {
  for (const std::string& name : folders) {
    const std::string key = GetDatasetKey(name);
    if (std::any_of(entries_.begin(), entries_.end(),
                    [&](const MonitorQueueEntry& e) { return e.key == key; }))
      continue;
    MonitorQueueEntry e;
    e.folder = name;
    e.key = key;
    e.state = kDatasetNew;
    e.stateText = "New";
    e.row = rowCount_++;
    entries_.push_back(std::move(e));
  }
}

// True when the dataset was split.
bool MonitorQueue::FollowNew(MonitorQueueEntry& e, const MonitorQueueSettings& s,
                             std::int64_t now) {
  const int n = CountFitsFiles(s.watchedFolder, e.folder);
  if (n == 0) return false;
  if (n > e.imageCount) {
    e.imageCount = n;
    e.lastIncrease = now;
    return false;
  }
  if (now - e.lastIncrease < s.readyDelay) return false;
  if (s.ignoreSmall && n < s.minimumImages) return false;
  if (s.splitLarge && n > s.splitThreshold) {
    SplitDataset(s.watchedFolder, e.folder, s.imagesPerPart);
    SetState(e, kDatasetRemoved, "Removed");
    return true;
  }
  SetState(e, kDatasetReady, "Ready");
  return false;
}

void MonitorQueue::FollowProcessing(MonitorQueueEntry& e, const std::string& watched) {
  if (e.run && e.run->Ended()) {
    const std::string failure = RunFailureText(e.run->ExitCode(), e.run->Signal());
    e.run.reset();
    SetState(e, kDatasetCompleted, failure.empty() ? "Completed" : failure);
    return;
  }
  if (IsDatasetDone(watched, e.key)) {
    e.run.reset();
    SetState(e, kDatasetCompleted, "Completed");
  }
}

std::optional<std::string> MonitorQueue::LaunchNext(const MonitorQueueSettings& s) {
  auto is = [](std::int32_t state) {
    return [state](const MonitorQueueEntry& e) { return e.state == state; };
  };
  if (std::any_of(entries_.begin(), entries_.end(), is(kDatasetProcessing))) return std::nullopt;
  auto next = std::find_if(entries_.begin(), entries_.end(), is(kDatasetReady));
  if (next == entries_.end()) return std::nullopt;
  const std::string dataset = s.watchedFolder + "/" + next->folder;
  std::string error;
  next->run = launcher_.Launch(MonitorRunArguments(s, dataset), error);
  if (!next->run)
    return "Unable to start the program on the dataset.\r\nDataset=[" + dataset +
           "]\r\nReason: " + error;
  SetState(*next, kDatasetProcessing, "Processing");
  return std::nullopt;
}

void MonitorQueue::Remove(std::span<const int> rows) {
  for (MonitorQueueEntry& e : entries_) e.removalMark = false;
  for (MonitorQueueEntry& e : entries_)
    if (HasRow(e) && std::find(rows.begin(), rows.end(), e.row) != rows.end()) e.removalMark = true;
  for (MonitorQueueEntry& e : entries_) {
    if (!e.removalMark) continue;
    e.run.reset();
    SetState(e, kDatasetRemoved, "Removed");
  }
  RenumberRows();
}

void MonitorQueue::SetState(MonitorQueueEntry& e, std::int32_t state, std::string text) {
  e.state = state;
  e.stateText = std::move(text);
}

void MonitorQueue::RenumberRows() {
  rowCount_ = 0;
  for (MonitorQueueEntry& e : entries_) e.row = HasRow(e) ? rowCount_++ : -1;
}

}  // namespace review
