#pragma once
// The packed detections of a worker node's last share: written by the packing thread, taken by
// the server thread, handed over under a lock.

#include <mutex>
#include <vector>

class NodeResultBox {
 public:
  void Put(std::vector<unsigned char> bytes) {
    std::lock_guard lock(mutex_);
    bytes_ = std::move(bytes);
  }
  // The bytes, once; a count of 0 afterwards and before any share.
  std::vector<unsigned char> Take() {
    std::lock_guard lock(mutex_);
    std::vector<unsigned char> out = std::move(bytes_);
    bytes_ = {0, 0, 0, 0};
    if (out.size() < 4) out = {0, 0, 0, 0};
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<unsigned char> bytes_{0, 0, 0, 0};
};
