#include "platform/worker_shares.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/messages.h"

namespace platform {

void RunWorkerShares(int threads, const std::function<void(int share)>& work) {
  threads = std::max(threads, 1);
  std::atomic<int> running{threads};
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      work(t);
      --running;
    });
  }
  WaitUntil([&] { return running.load() == 0; });
  for (std::thread& worker : workers) worker.join();
}

}  // namespace platform
