#pragma once
// Motions handed to the workers from start to end: each worker takes the next few, stacks and
// scans them on its own, and their detections are handed on in the order the motions came, so
// that no worker waits for another.

#include <array>
#include <cstdint>
#include <span>

#include "compute/cpu_chunks.h"
#include "compute/motion_arrays.h"
#include "imagemodel/detection_record.h"

struct QueuedMotion {
  explicit QueuedMotion(std::int32_t frames = 0) : arrays(frames) {}
  MotionArrays arrays;
  std::array<double, 4> rates{};
  DetectionList detections;
  bool done = false, failed = false;
};

class MotionQueueClient {
 public:
  // Fills the next motion; false when there is none. Called under the queue's lock.
  virtual bool Next(QueuedMotion& motion) = 0;
  // Stacks and scans the motions on worker lane, outside the lock; false when it failed.
  virtual bool Stack(std::int32_t lane, std::span<QueuedMotion* const> motions) = 0;
  // A stacked motion, in the order Next gave them. Called under the lock.
  virtual void Finished(QueuedMotion& motion) = 0;

 protected:
  ~MotionQueueClient() = default;
};

// Runs the client's motions on the workers, up to group (at most 8) at a time on a worker, until
// Next gives none; ring holds the motions on their way. False when a Stack failed: no motion is
// taken after it and the failed ones are not handed on.
bool RunMotionQueue(const CpuChunks& workers, std::size_t group, std::span<QueuedMotion> ring,
                    MotionQueueClient& client);
