/*
 * Deals out image jobs in turn from a deque of lanes. It does no locking, so its callers must keep
 * threads apart.
 */
#include "solve_service/solve_queue.h"

#include <algorithm>

namespace solve_service {

void SolveQueue::Push(std::string_view requestId, std::vector<int> images) {
  if (images.empty()) return;
  lanes_.push_back({std::string(requestId), std::deque<int>(images.begin(), images.end())});
}

std::optional<QueuedJob> SolveQueue::Pop() {
  if (lanes_.empty()) return std::nullopt;
  // Lanes A {0, 1, 2} and B {0} yield A0, B0, A1, A2. Push never stores an empty lane, so front()
  // is valid.
  Lane lane = std::move(lanes_.front());
  lanes_.pop_front();
  QueuedJob job{lane.requestId, lane.images.front()};
  lane.images.pop_front();
  if (!lane.images.empty()) lanes_.push_back(std::move(lane));
  return job;
}

std::optional<int> SolveQueue::JobsAhead(std::string_view requestId) const {
  const auto found = std::find_if(lanes_.begin(), lanes_.end(),
                                  [&](const Lane& lane) { return lane.requestId == requestId; });
  if (found == lanes_.end()) return std::nullopt;
  // Each lane in front gives up one job first.
  return static_cast<int>(found - lanes_.begin());
}

}  // namespace solve_service
