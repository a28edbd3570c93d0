#include "review/batch_run.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "foundation/printf_text.h"
#include "review/auto_run_input.h"
#include "review/monitor_queue_folders.h"

namespace review {

namespace {

std::int64_t SteadySeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool FinishedAfterNewestImage(const std::string& folder) {
  std::filesystem::path path(folder);
  if (!path.has_filename()) path = path.parent_path();
  const auto done = DoneFileTime(path.parent_path().string(), path.filename().string());
  if (!done) return false;
  const auto images = ListFolderImages(path.string());
  if (!images) return false;
  for (const std::string& image : *images) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(image, error);
    if (error || time >= *done) return false;
  }
  return true;
}

BatchRun::BatchRun(DatasetLauncher& launcher, Clock clock)
    : launcher_(launcher), clock_(clock ? std::move(clock) : SteadySeconds) {}

void BatchRun::Add(std::vector<BatchItem> items) {
  for (BatchItem& item : items) items_.push_back(std::move(item));
  if (!running_) StartNext();
}

bool BatchRun::Poll() {
  if (!running_) return false;
  BatchItem& item = items_[current_];
  if (running_->Ended()) {
    item.exitCode = running_->ExitCode();
    item.signal = running_->Signal();
    item.reason = running_->Reason();
  } else if (clock_() - item.started > timeLimit_) {  // whole seconds: never early
    running_->Stop();
    item.exitCode = -1;
    item.signal = SIGKILL;
    item.reason = PrintfText("ended at the time limit of %i s", timeLimit_);
  } else {
    return false;
  }
  item.state = item.exitCode == 0 ? BatchItemState::kDone : BatchItemState::kFailed;
  running_.reset();
  StartNext();
  return true;
}

bool BatchRun::Active() const {
  return running_ != nullptr;
}

void BatchRun::StopAll() {
  if (running_) running_->Stop();
  running_.reset();
}

void BatchRun::StartNext() {
  for (; current_ < items_.size(); ++current_) {
    BatchItem& item = items_[current_];
    if (item.state != BatchItemState::kWaiting) continue;
    if (item.skipIfFinished && FinishedAfterNewestImage(item.folder)) {
      item.state = BatchItemState::kDoneEarlier;
      continue;
    }
    item.started = clock_();
    running_ = launcher_.Launch(item.args, item.error);
    if (running_) {
      item.state = BatchItemState::kRunning;
      return;
    }
    item.state = BatchItemState::kNotStarted;
  }
}

std::string BatchItemStateText(const BatchItem& item) {
  switch (item.state) {
    case BatchItemState::kWaiting:
      return "Waiting";
    case BatchItemState::kRunning:
      return "Running";
    case BatchItemState::kDone:
      return "Done";
    case BatchItemState::kFailed:
      return RunFailureText(item.exitCode, item.signal, item.reason);
    case BatchItemState::kNotStarted:
      return "Not started: " + item.error;
    case BatchItemState::kDoneEarlier:
      return "Done earlier";
  }
  return {};
}

}  // namespace review
