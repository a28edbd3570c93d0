#include "tracker/motion_queue.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

constexpr std::size_t kMaxGroup = 8;

class Queue {
 public:
  Queue(std::size_t group, std::span<QueuedMotion> ring, MotionQueueClient& client)
      : group_(std::clamp<std::size_t>(group, 1, std::min(kMaxGroup, ring.size()))),
        ring_(ring),
        client_(client) {}

  void Lane(std::int32_t lane) {
    QueuedMotion* taken[kMaxGroup];
    for (std::size_t n = Take(taken); n > 0; n = Take(taken))
      Finish({taken, n}, client_.Stack(lane, {taken, n}));
  }
  bool Failed() const { return failed_; }

 private:
  std::size_t Take(QueuedMotion** taken) {
    std::unique_lock lock(mutex_);
    std::size_t n = 0;
    while (n < group_ && !ended_) {
      if (next_ - delivered_ >= ring_.size()) {
        if (n > 0) break;
        freed_.wait(lock);
        continue;
      }
      QueuedMotion& motion = ring_[next_ % ring_.size()];
      motion.detections.clear();
      motion.done = motion.failed = false;
      if (!client_.Next(motion)) {
        ended_ = true;
        break;
      }
      taken[n++] = &motion;
      ++next_;
    }
    return n;
  }

  void Finish(std::span<QueuedMotion* const> motions, bool ok) {
    std::lock_guard lock(mutex_);
    for (QueuedMotion* motion : motions) {
      motion->done = true;
      motion->failed = !ok;
    }
    if (!ok) failed_ = ended_ = true;
    for (; delivered_ < next_; ++delivered_) {
      QueuedMotion& motion = ring_[delivered_ % ring_.size()];
      if (!motion.done) break;
      cut_ |= motion.failed;
      if (!cut_) client_.Finished(motion);
    }
    freed_.notify_all();
  }

  const std::size_t group_;
  const std::span<QueuedMotion> ring_;
  MotionQueueClient& client_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::uint64_t next_ = 0, delivered_ = 0;
  bool ended_ = false, failed_ = false;
  bool cut_ = false;  // a failed motion was reached: none after it is handed on
};

}  // namespace

bool RunMotionQueue(const CpuChunks& workers, std::size_t group, std::span<QueuedMotion> ring,
                    MotionQueueClient& client) {
  if (ring.empty()) return false;
  Queue queue(group, ring, client);
  const std::int32_t lanes = std::max(workers.threads, 1);
  RunChunks(workers, lanes, [&queue](std::int32_t lane) { queue.Lane(lane); });
  return !queue.Failed();
}
