#include "plugins/plugin_waiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/messages.h"

namespace {

// The run's end wakes the step a moment before its last thread has counted itself out: the
// step still ends, without a second wake.
TEST(PluginWaiterTest, AStepEndsWhenItsStateSettlesJustAfterTheWake) {
  PluginWaiter waiter;
  std::atomic<int> checks = 0;
  std::atomic<bool> settled = false;
  const std::uint64_t ticket = waiter.Begin();
  waiter.Wake();
  std::packaged_task<bool()> wait([&] {
    return waiter.WaitFor(
        ticket, [&] { return ++checks, settled.load(); }, std::chrono::hours(1));
  });
  std::future<bool> ended = wait.get_future();
  std::thread step(std::move(wait));
  platform::WaitUntil([&] { return checks.load() > 0; });  // the wake found it unsettled
  settled = true;
  const bool returned = ended.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
  EXPECT_TRUE(returned) << "the step still waits for a second wake";
  if (!returned) {
    waiter.Begin();  // takes the waiter over, so that its thread ends
    waiter.Wake();
  }
  step.join();
  EXPECT_EQ(ended.get(), returned);
}

}  // namespace
