#pragma once
// The task-with-callback pattern: work runs on a worker of the host, the callback later on the
// main thread with (ok, text).

#include <utility>

#include "plugins/lua_api.h"
#include "plugins/lua_host.h"
#include "plugins/plugin_services.h"

template <typename Work>
void StartStepTask(PluginLuaHost& host, LuaCbHolder callback, Work work) {
  host.StartWorker([&host, callback = std::move(callback), work = std::move(work)]() mutable {
    PluginStepResult result = work();
    InvokeStepCallback(host, std::move(callback), result.ok, std::move(result.text));
  });
}
