// What a hostile script may try against the host: each attempt must end in a Lua error with the
// program still running.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "plugins/lua_host_fixture.h"
#include "plugins/plugin_registry.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

class LuaSandboxTest : public LuaHostFixture {
 protected:
  // Runs code in a protected call; its error text, or "no error".
  std::string ErrorOf(const std::string& code) {
    if (!Run("local ok, e = pcall(function() " + code +
             " end) host.log(ok and 'no error' or tostring(e))"))
      return "script failed: " + Last();
    return Last();
  }
};

TEST_F(LuaSandboxTest, KeyValueHandlesCannotBeFreedOrForged) {
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"CPluginKVP.__gc(1)", "attempt to call"},
      {"local h = host.kvp.load('x') getmetatable(h).__gc(h) h:set_string('k', 'v')",
       "attempt to index"},
      {"local h = host.kvp.load('x') CPluginKVP.__gc(h) h:save()", "attempt to call"},
      {"CPluginKVP.save(1)", "CPluginKVP expected"},
      {"host.kvp.load('x').get_int({}, 'k', 1)", "CPluginKVP expected"},
      {"setmetatable(host.kvp.load('x'), {})", "table expected"},
      // A finalizer that keeps a handle alive after the handle's own finalizer ran.
      {"(function() local t = setmetatable({}, {__gc = function(o) kept = o.h end}) "
       "t.h = host.kvp.load('x') end)() collectgarbage() collectgarbage() "
       "kept:set_string('k', 'v')",
       "CPluginKVP handle is closed"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << "\n" << error;
  }
  EXPECT_TRUE(
      Run("local h = host.kvp.load('x') h:set_int('n', 4) host.log(tostring(h:get_int('n', 0)))"));
  EXPECT_EQ(Last(), "4");
  EXPECT_EQ(ErrorOf("return getmetatable(host.kvp.load('x')) == false or error('visible')"),
            "no error");
}

TEST_F(LuaSandboxTest, DeepJsonIsRefusedAndTheAllowedDepthDecodes) {
  struct Case {
    int depth;
    const char* open;
    const char* close;
    const char* expected;
  } cases[] = {
      {200, "[", "]", "200"},
      {200, "{\"a\":", "}", "200"},
      {201, "[", "]", "json_decode: nesting too deep"},
      {1000, "[", "]", "json_decode: nesting too deep"},
      {1000, "{\"a\":", "}", "json_decode: nesting too deep"},
      {100000, "[", "]", "json_decode: nesting too deep"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < c.depth; ++i) text += c.open;
    text += "1";
    for (int i = 0; i < c.depth; ++i) text += c.close;
    const std::string code = R"(
      local ok, v = pcall(host.json_decode, host.deep_text)
      if not ok then host.log(v) return end
      local d = 0
      while type(v) == 'table' do d = d + 1 v = v[1] or v.a end
      host.log(tostring(d)))";
    ASSERT_TRUE(Run("host.deep_text = '" + text + "'" + code)) << Last();
    EXPECT_EQ(Last(), c.expected) << c.depth << c.open;
  }
}

}  // namespace

// Runs code on a thread of its own, as a page event or a script would; Wait gives its error.
class ScriptThread {
 public:
  explicit ScriptThread(std::function<std::string()> run)
      : thread_([this, run = std::move(run)] {
          std::string error = run();
          std::lock_guard lock(mutex_);
          error_ = std::move(error);
          ended_ = true;
          changed_.notify_all();
        }) {}
  ~ScriptThread() { thread_.join(); }
  // The error once the code has ended; "still running" when it has not within a minute.
  std::string Wait() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::minutes(1), [&] { return ended_; }))
      return "still running";
    return error_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;
  std::string error_;
  std::thread thread_;
};

TEST_F(LuaSandboxTest, AnInterruptStopsScriptsThatNeverReturn) {
  const char* loops[] = {
      "while true do end",
      "while true do pcall(function() while true do end end) end",
      "coroutine.wrap(function() while true do end end)()",
      "host.sleep(86400000)",
      "while true do pcall(host.sleep, 86400000) end",
  };
  const std::string page = dir.str() + "/plugin.lua";
  for (const char* loop : loops) {
    std::ofstream(page) << "on_ui_event('go', function() host.log('started') " << loop << " end)";
    std::string error;
    ASSERT_TRUE(host.LoadPageScript(page, error)) << error;
    const std::size_t before = services.Lines().size();
    // The prelude reports a handler's error through ui_emit.
    std::string emitted;
    host.Bind({{}, {}, [&](const std::string&, const std::string& p) { emitted = p; }});
    {
      ScriptThread event([&] {
        std::string e;
        host.DispatchUiEvent("go", "null", e);
        return emitted + e;
      });
      ASSERT_TRUE(services.WaitFor([&] { return services.logLines.size() > before; }));
      host.Interrupt();
      EXPECT_NE(event.Wait().find("script interrupted"), std::string::npos) << loop;
    }
    host.Resume();
    host.Unbind();
    ASSERT_TRUE(Run("host.log('runs again')")) << loop << ": " << Last();
    EXPECT_EQ(Last(), "runs again");
  }
  // A wait for a run of the program, and a main script loop, interrupted the same way.
  const std::string standin = dir.str() + "/program";
  std::ofstream(standin) << "#!/bin/sh\necho $$ > " << dir.str() << "/pid\nexec sleep 600\n";
  fs::permissions(standin, fs::perms::owner_all);
  services.exe = standin;
  {
    ScriptThread run([&] {
      return Run("host.log('waiting') host.images.run_script_on_dir('a.lua', 'd', 1)") ? ""
                                                                                       : Last();
    });
    ASSERT_TRUE(services.WaitFor([&] { return services.logLines.back() == "waiting"; }));
    host.Interrupt();
    EXPECT_NE(run.Wait().find("script interrupted"), std::string::npos);
  }
  host.Resume();
  // The run goes on alone: the stand-in names its process once it runs.
  const fs::path pidPath = dir.path() / "pid";
  pid_t pid = 0;
  while (!(std::ifstream(pidPath) >> pid)) std::this_thread::yield();
  EXPECT_EQ(::kill(pid, SIGKILL), 0);
  ScriptThread script([&] { return Run("host.log('started') while true do end") ? "" : Last(); });
  ASSERT_TRUE(services.WaitFor(
      [&] { return !services.logLines.empty() && services.logLines.back() == "started"; }));
  host.Interrupt();
  EXPECT_NE(script.Wait().find("script interrupted"), std::string::npos);
}

// Services whose viewer answers only once the test lets it.
class GatedServices : public TestPluginServices {
 public:
  bool ViewerOpen() override {
    std::unique_lock lock(mutex_);
    ++asked;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open; });
    return true;
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open = true;
    changed_.notify_all();
  }
  int asked = 0;
  bool open = false;
};

// The toast form of the filter runs on a worker with no callback; each way a script's host can
// end waits for it, while the registry it reports to still stands.
TEST(LuaWorkerTest, ScriptsEndOnlyAfterTheirWorkers) {
  struct Case {
    const char* what;
    std::function<void(std::unique_ptr<PluginRegistry>&)> end;
  } cases[] = {
      {"end of scripts", [](std::unique_ptr<PluginRegistry>& r) { r->EndScripts(); }},
      {"registry gone", [](std::unique_ptr<PluginRegistry>& r) { r.reset(); }},
  };
  for (const Case& c : cases) {
    varnu::test::ScopedDataDir data;
    varnu::test::TempDir dir;
    GatedServices services;
    services.viewer = ViewerPixels{8, 8, std::vector<std::uint16_t>(64, 500)};
    auto registry = std::make_unique<PluginRegistry>(&services);
    const std::string path = dir.str() + "/s.lua";
    std::ofstream(path) << "host.images.larson_sekanina(nil, {PluginName = 'P', PluginID = 1, "
                           "val_rotational_shift = 10})";
    registry->SetPendingScript(path, true);
    ASSERT_TRUE(registry->RunPendingScript()) << c.what;
    ASSERT_TRUE(services.WaitFor([&] { return services.asked > 0; }));
    // A command-line script ends the program once its host is idle.
    EXPECT_FALSE(registry->ScriptComponent()->Host().Idle()) << c.what;
    services.Open();
    c.end(registry);
    std::lock_guard lock(services.mutex_);
    ASSERT_EQ(services.hostMessages.size(), 1u) << c.what;
    EXPECT_EQ(services.hostMessages[0], "P|1|<type>toast</type><msg>OK</msg>");
  }
}

// A script looping on the main thread leaves the main thread its other work, so that a close
// or the program's end reaches it; its own state's tasks wait until it has ended.
TEST_F(LuaSandboxTest, AScriptOnTheMainThreadCanBeInterruptedFromThere) {
  platform::Dispatcher* dispatcher = platform::GetDispatcher();
  ASSERT_TRUE(dispatcher && dispatcher->OnMainThread());
  dispatcher->Post([&] {
    host.RunPendingUiTasks();
    host.Interrupt();
  });
  const int posts = services.posts;
  EXPECT_FALSE(Run("host.defer(function() host.log('deferred') end) while true do end"));
  EXPECT_NE(Last().find("script interrupted"), std::string::npos) << Last();
  // The deferral's post, and one more for the task that waited.
  EXPECT_EQ(services.posts, posts + 2);
  host.Resume();
  host.RunPendingUiTasks();
  EXPECT_EQ(Last(), "deferred");
}
