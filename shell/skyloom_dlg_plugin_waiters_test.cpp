#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/messages.h"
#include "plugins/plugin_waiter.h"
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

}  // namespace
