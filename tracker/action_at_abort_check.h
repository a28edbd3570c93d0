#pragma once
// For run tests: stands in for the express-mode window, which every abort test of a run asks,
// and plays the user: each step's action (press Pause, press Cancel) runs once, on the thread
// that asked, at the first test that finds its condition true, the steps in their order.

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "improc/express_mode_port.h"

class ActionAtAbortCheck : public ExpressModePort {
 public:
  struct Step {
    std::function<bool()> when;
    std::function<void()> action;
  };
  explicit ActionAtAbortCheck(std::vector<Step> steps) : steps_(std::move(steps)) {}
  ActionAtAbortCheck(std::function<bool()> when, std::function<void()> action)
      : ActionAtAbortCheck(std::vector<Step>{{std::move(when), std::move(action)}}) {}
  platform::WindowHandle Handle() const override { return {}; }
  bool ChainInStep() const override { return false; }
  bool AbortRequested() const override {
    std::lock_guard lock(mutex_);
    if (next_ < steps_.size() && steps_[next_].when()) steps_[next_++].action();
    return false;
  }

 private:
  std::vector<Step> steps_;
  mutable std::mutex mutex_;
  mutable std::size_t next_ = 0;
};
