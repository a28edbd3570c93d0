// A page window closes, and the program can end, while a Lua handler of its page never returns.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "plugins/plugin.h"
#include "plugins/test_plugin_services.h"
#include "plugins/webview/plugin_webview_dlg.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// One component serves both rounds, so the second window opens on a component whose handler was
// cut short in the first.
TEST(PluginWindowCloseUiTest, ClosingStopsAHandlerThatNeverReturns) {
  varnu::test::ScopedEnv noSandbox{"QTWEBENGINE_DISABLE_SANDBOX", "1"};
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  TestPluginServices services;
  CPlugin plugin;
  PluginComponent component{&services};
  component.folder = (dir.path() / "plug" / "page").string();
  component.owner = &plugin;
  fs::create_directories(component.folder + "/ui");
  fs::create_directories(component.folder + "/scripts");
  // The page needs no script, because the events are queued from here; it only has to load.
  std::ofstream(component.folder + "/ui/index.html") << "<html><body></body></html>";
  std::ofstream(component.folder + "/scripts/plugin.lua")
      << "on_ui_event('spin', function() host.log('spinning') while true do end end)\n"
         "on_ui_event('sleep', function() host.log('sleeping') host.sleep(86400000) end)\n";
  for (const char* event : {"spin", "sleep"}) {
    {
      // Leaving this block destroys the window while its handler still runs. A close that waited
      // for the handler to return would hang the test here.
      CPluginWebviewDlg window(component, 0, "key");
      window.Open("Page");
      ASSERT_TRUE(QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000));
      // Taken before the event is queued, so the handler's own line is what raises the count.
      const std::size_t before = services.Lines().size();
      window.EnqueueUiEvent(event, "null");
      ASSERT_TRUE(services.WaitFor([&] { return services.logLines.size() > before; })) << event;
    }
    // The state serves the next script.
    const std::string script = dir.str() + "/after.lua";
    std::ofstream(script) << "host.log('after')";
    // Shows that stopping the handler left the component able to run Lua.
    ASSERT_TRUE(component.Host().RunScriptFile(script)) << event;
    EXPECT_EQ(services.Lines().back(), "after");
  }
}

}  // namespace
