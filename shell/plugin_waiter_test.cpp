#include "shell/plugin_waiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
  std::atomic<bool> settled = false, returned = false, ended = false;
  const std::uint64_t ticket = waiter.Begin();
  waiter.Wake();
  std::thread step([&] {
    ended = waiter.WaitFor(
        ticket, [&] { return ++checks, settled.load(); }, std::chrono::hours(1));
    returned = true;
  });
  platform::WaitUntil([&] { return checks.load() > 0; });  // the wake found it unsettled
  settled = true;
  for (int i = 0; i < 600 && !returned; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(returned) << "the step still waits for a second wake";
  if (!returned) {
    waiter.Begin();  // takes the waiter over, so that its thread ends
    waiter.Wake();
  }
  step.join();
  EXPECT_EQ(ended.load(), returned.load());
}

}  // namespace
