#pragma once
// Collects what the Find_Orb instance channel reports from its own thread, and waits for a kind.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "orbits/find_orb_instance_channel.h"

namespace varnu::test {

class InstanceEvents {
 public:
  void Add(const FindOrbInstanceEvent& e) {
    std::lock_guard lock(mutex_);
    events_.push_back(e);
    changed_.notify_all();
  }
  // The latest event of the kind; the bound only keeps a broken run from hanging.
  std::optional<FindOrbInstanceEvent> WaitFor(FindOrbInstanceEventKind kind) {
    std::unique_lock lock(mutex_);
    std::optional<FindOrbInstanceEvent> found;
    changed_.wait_for(lock, std::chrono::seconds(20), [&] {
      for (const auto& e : events_)
        if (e.kind == kind) found = e;
      return found.has_value();
    });
    return found;
  }
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return events_.size();
  }
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FindOrbInstanceEvent> events_;
};

}  // namespace varnu::test
