#pragma once
// Work split over threads by share number; the caller waits for all of them while it keeps
// handling the main thread's work (the workers may send messages there).

#include <functional>

namespace platform {

// work(t) on thread t of threads (at least one); returns once every thread has ended.
void RunWorkerShares(int threads, const std::function<void(int share)>& work);

}  // namespace platform
