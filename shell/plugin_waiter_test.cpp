#include "shell/plugin_waiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/messages.h"
#include "shell/skyloom_dlg.h"

namespace {

TEST(PluginWaiterTest, TheMainDialogWakesEveryWaitingScript) {
  CSkyloomDlg main;
  main.WakePluginWaiters();  // nobody waits
  main.pluginWaiters = {std::make_shared<PluginWaiter>(), std::make_shared<PluginWaiter>()};
  std::thread first([&] { main.pluginWaiters[0]->Wait(); });
  std::thread second([&] { main.pluginWaiters[1]->Wait(); });
  platform::WaitUntil(
      [&] { return main.pluginWaiters[0]->Waiting() && main.pluginWaiters[1]->Waiting(); });
  main.WakePluginWaiters();  // a waiter left asleep keeps its thread from joining
  first.join();
  second.join();
}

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
