#pragma once
// The runs of one or more "Begin" commands of batch mode: one program run per folder, one at a
// time, in list order. Poll from a timer; it never waits.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "review/dataset_launcher.h"

namespace review {

enum class BatchItemState { kWaiting, kRunning, kDone, kFailed, kNotStarted };

struct BatchItem {
  std::string folder;
  std::vector<std::string> args;
  BatchItemState state = BatchItemState::kWaiting;
  int exitCode = -1;
  int signal = 0;
  std::string error;  // why it did not start
};

class BatchRun {
 public:
  explicit BatchRun(DatasetLauncher& launcher) : launcher_(launcher) {}

  // Queues one run per item after any still waiting, and starts the first when none runs.
  void Add(std::vector<BatchItem> items);
  // Notices the end of the running item and starts the next; true when a state changed.
  bool Poll();
  bool Active() const;
  std::span<const BatchItem> Items() const { return items_; }

 private:
  void StartNext();

  DatasetLauncher& launcher_;
  std::vector<BatchItem> items_;
  std::unique_ptr<LaunchedRun> running_;
  std::size_t current_ = 0;
};

// "Waiting", "Running", "Done", "Failed (exit code 2)", "Not started: <reason>".
std::string BatchItemStateText(const BatchItem& item);

}  // namespace review
