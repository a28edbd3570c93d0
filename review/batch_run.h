#pragma once
// The runs of one or more "Begin" commands of batch mode: one program run per folder, one at a
// time, in list order. Poll from a timer; it never waits. A run past the time limit is ended
// and counts as failed. An item that may skip a finished folder is not run when its turn comes
// and the folder's output was finished after its newest image.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "review/dataset_launcher.h"
#include "review/unattended_run_settings.h"

namespace review {

enum class BatchItemState { kWaiting, kRunning, kDone, kFailed, kNotStarted, kDoneEarlier };

struct BatchItem {
  std::string folder;
  std::vector<std::string> args;
  BatchItemState state = BatchItemState::kWaiting;
  int exitCode = -1;
  int signal = 0;
  std::string error;   // why it did not start
  std::string reason;  // why it failed: the run's last line of standard error, or the limit
  std::int64_t started = 0;
  bool skipIfFinished = false;
};

// True when the automatic run's output beside folder holds a done.txt newer than every image
// of folder (the monitor queue's done.txt rule, with the images' times).
bool FinishedAfterNewestImage(const std::string& folder);

class BatchRun {
 public:
  using Clock = std::function<std::int64_t()>;  // whole seconds

  // Null clock: a steady clock.
  explicit BatchRun(DatasetLauncher& launcher, Clock clock = nullptr);

  // Queues one run per item after any still waiting, and starts the first when none runs.
  void Add(std::vector<BatchItem> items);
  // Notices the end of the running item and starts the next; true when a state changed.
  bool Poll();
  bool Active() const;
  // Ends the running item; the waiting ones are not started.
  void StopAll();
  void SetTimeLimit(int seconds) { timeLimit_ = seconds; }
  std::span<const BatchItem> Items() const { return items_; }

 private:
  void StartNext();

  DatasetLauncher& launcher_;
  Clock clock_;
  std::vector<BatchItem> items_;
  std::unique_ptr<LaunchedRun> running_;
  std::size_t current_ = 0;
  int timeLimit_ = UnattendedRunSettings{}.runTimeLimitSeconds;
};

// "Waiting", "Running", "Done", "Failed (exit code 2): reason", "Not started: <reason>",
// "Done earlier".
std::string BatchItemStateText(const BatchItem& item);

}  // namespace review
