#include "tracker/motion_queue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "compute/cpu_thread_pool.h"

namespace {

// Motions numbered by their rates; motion 0 waits until the others have been stacked (up to the
// failing one, failAt, when there is one after it), so that it finishes last.
class OrderClient final : public MotionQueueClient {
 public:
  OrderClient(int motions, int failAt) : motions_(motions), failAt_(failAt) {}

  bool Next(QueuedMotion& motion) override {
    if (next_ == motions_) return false;
    motion.rates = {static_cast<double>(next_++), 0, 0, 0};
    return true;
  }
  bool Stack(std::int32_t, std::span<QueuedMotion* const> motions) override {
    std::unique_lock lock(mutex_);
    bool ok = true;
    for (QueuedMotion* m : motions) {
      const int id = static_cast<int>(m->rates[0]);
      const int others = failAt_ > 0 ? failAt_ : motions_ - 1;
      if (id == 0) stacked_.wait(lock, [&] { return done_ >= others; });
      m->detections.push_back(DetectionRecord{.RateX = m->rates[0]});
      ok &= id != failAt_;
    }
    done_ += static_cast<int>(motions.size());
    stacked_.notify_all();
    return ok;
  }
  void Finished(QueuedMotion& motion) override { order_.push_back(motion.detections.at(0).RateX); }

  std::vector<double> order_;

 private:
  const int motions_, failAt_;
  int next_ = 0, done_ = 0;
  std::mutex mutex_;
  std::condition_variable stacked_;
};

TEST(MotionQueueTest, DetectionsComeInTheOrderOfTheMotionsWhicheverWorkerEndsFirst) {
  CpuThreadPool pool(3);
  struct Case {
    int motions, failAt;
    std::vector<double> delivered;
    bool ok;
  };
  const Case cases[] = {{6, -1, {0, 1, 2, 3, 4, 5}, true},
                        {6, 3, {0, 1, 2}, false},
                        {6, 0, {}, false},
                        {1, -1, {0}, true},
                        {0, -1, {}, true}};
  for (const Case& c : cases) {
    OrderClient client(c.motions, c.failAt);
    std::vector<QueuedMotion> ring(8);
    const bool ok = RunMotionQueue(CpuChunks{&pool, 3}, 1, ring, client);
    EXPECT_EQ(ok, c.ok) << c.motions << " motions, failing " << c.failAt;
    EXPECT_EQ(client.order_, c.delivered) << c.motions << " motions, failing " << c.failAt;
  }
}

}  // namespace
