#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/messages.h"
#include "plugins/plugin_waiter.h"

namespace {

using namespace std::chrono_literals;

TEST(StepWaitTest, WakesOnlyWhenTheStepHasEnded) {
  PluginWaiter waiter;
  std::atomic<bool> ended{false};
  const std::uint64_t ticket = waiter.Begin();
  std::atomic<int> result{-1}, asked{0};
  std::thread step([&] {
    result = waiter.WaitFor(
        ticket, [&] { return ++asked, ended.load(); }, 10min);
  });
  // A wake for something else: the step has not ended, the wait goes on.
  waiter.Wake();
  platform::WaitUntil([&] { return asked.load() >= 1; });
  EXPECT_EQ(result, -1);
  ended = true;
  waiter.Wake();
  step.join();
  EXPECT_EQ(result, 1);
}

TEST(StepWaitTest, TimesOutFalseAndALaterStepTakesOver) {
  PluginWaiter waiter;
  const std::uint64_t first = waiter.Begin();
  EXPECT_FALSE(waiter.WaitFor(
      first, [] { return false; }, 20ms));
  const std::uint64_t old = waiter.Begin();
  const std::uint64_t next = waiter.Begin();
  EXPECT_NE(old, next);
  // The superseded ticket never waits for a wake.
  EXPECT_FALSE(waiter.WaitFor(
      old, [] { return true; }, 10min));
  // A wake that came before the wait began is not lost.
  waiter.Wake();
  EXPECT_TRUE(waiter.WaitFor(
      next, [] { return true; }, 10min));
}

}  // namespace
