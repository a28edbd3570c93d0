#include "review/batch_run.h"

namespace review {

void BatchRun::Add(std::vector<BatchItem> items) {
  for (BatchItem& item : items) items_.push_back(std::move(item));
  if (!running_) StartNext();
}

bool BatchRun::Poll() {
  if (!running_) return false;
  if (!running_->Ended()) return false;
  BatchItem& item = items_[current_];
  item.exitCode = running_->ExitCode();
  item.signal = running_->Signal();
  item.state = item.exitCode == 0 ? BatchItemState::kDone : BatchItemState::kFailed;
  running_.reset();
  StartNext();
  return true;
}

bool BatchRun::Active() const {
  return running_ != nullptr;
}

void BatchRun::StartNext() {
  for (; current_ < items_.size(); ++current_) {
    BatchItem& item = items_[current_];
    if (item.state != BatchItemState::kWaiting) continue;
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
      return RunFailureText(item.exitCode, item.signal);
    case BatchItemState::kNotStarted:
      return "Not started: " + item.error;
  }
  return {};
}

}  // namespace review
