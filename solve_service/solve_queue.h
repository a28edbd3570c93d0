#pragma once
// The solvers' queue: each request is a lane of image jobs, and the lanes take turns one job at
// a time, so a request queued behind a large batch waits for at most one of its images.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solve_service {

struct QueuedJob {
  std::string requestId;
  int image = 0;  // 0 for a single request; the image's index in a batch
};

class SolveQueue {
 public:
  // Queues the images as the last lane; an empty list queues nothing.
  void Push(std::string_view requestId, std::vector<int> images);
  // The next job in turn; its lane goes to the back while it holds more.
  std::optional<QueuedJob> Pop();
  bool empty() const { return lanes_.empty(); }
  // How many jobs start before the request's next one; nothing when it has none queued.
  std::optional<int> JobsAhead(std::string_view requestId) const;

 private:
  struct Lane {
    std::string requestId;
    std::deque<int> images;
  };
  std::deque<Lane> lanes_;
};

}  // namespace solve_service
