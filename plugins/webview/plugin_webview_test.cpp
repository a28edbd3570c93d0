// A component's page window on its own: the bridge's messages both ways, and what the window
// refuses.
#include <gtest/gtest.h>

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "plugins/plugin.h"
#include "plugins/test_plugin_services.h"
#include "plugins/webview/plugin_webview_dlg.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// runJavaScript answers through a callback, so the wait keeps the event loop turning until it
// comes. The answer is the value of the script's last expression, which is why scripts run only
// for their effect end in 'sent' or 'cleared'.
std::string Js(QWebEngineView* view, const std::string& script) {
  std::string out;
  bool done = false;
  view->page()->runJavaScript(QString::fromStdString(script), [&](const QVariant& v) {
    out = v.toString().toStdString();
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, 10000)) return "(no answer)";
  return out;
}

struct PageFixture {
  // Members are built in this order and destroyed in reverse: the environment and the data folder
  // are set before the component exists, and the services and plug-in it points to outlive it.
  varnu::test::ScopedEnv noSandbox{"QTWEBENGINE_DISABLE_SANDBOX", "1"};
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  TestPluginServices services;
  CPlugin plugin;
  PluginComponent component{&services};

  explicit PageFixture(const std::string& lua) {
    component.folder = (dir.path() / "plug" / "page").string();
    fs::create_directories(component.folder + "/ui");
    fs::create_directories(component.folder + "/scripts");
    // The page appends each event it hears as name=JSON; so a test can compare the whole text and
    // with it the order of arrival.
    std::ofstream(component.folder + "/ui/index.html")
        << "<html><body><p id='log'></p><input id='field' value='a'><script>"
           "['lua.warn','lua.error','echo'].forEach(function(e){vr.on(e,function(p){"
           "document.getElementById('log').textContent += e + '=' + JSON.stringify(p) + ';';});});"
           "</script></body></html>";
    std::ofstream(component.folder + "/scripts/plugin.lua") << lua;
    component.owner = &plugin;
  }
};

TEST(PluginWebviewUiTest, BridgeCarriesEventsBothWays) {
  // Payloads are JSON text on the Lua side: 'ping' hands its own back unchanged, while 'ask' must
  // put quotes around the field's value to make it a JSON string.
  PageFixture f(
      "on_ui_event('ping', function(p) ui_emit('echo', p) end)\n"
      "on_ui_event('ask', function(p) ui_emit('echo', '\"' .. dom_get('#field', 'value') .. "
      "'\"') end)\n");
  CPluginWebviewDlg window(f.component, 0, "key");
  window.Open("Page");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000));
  QWebEngineView* view = window.View();
  // The scripts below call vr directly, so the test waits for the object and not just for the
  // load.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Js(view, "typeof vr") == "object"; }, 30000));
  auto log = [&] { return Js(view, "document.getElementById('log').textContent"); };
  Js(view, "vr.emit('ping', {n: 1}); vr.emit('x'); 'sent'");
  // lua.error is the last entry expected, so once it shows, the text is ready to compare.
  ASSERT_TRUE(QTest::qWaitFor([&] { return log().find("lua.error") != std::string::npos; }, 30000))
      << log();
  EXPECT_EQ(log(),
            "echo={\"n\":1};lua.warn={\"message\":\"no handler for \\\"x\\\"\"};"
            "lua.error={\"message\":\"no handler for 'x'\"};");
  // A handler on the event thread reads the page through dom_get.
  Js(view, "document.getElementById('log').textContent=''; vr.emit('ask'); 'sent'");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !log().empty(); }, 30000));
  EXPECT_EQ(log(), "echo=\"a\";");
  // Not bridge events, or from a page outside the component's ui/ folder: dropped; a host
  // message with no handler comes back as the warning and the error.
  Js(view, "document.getElementById('log').textContent=''; 'cleared'");
  // With the page's real address, the next two messages can be dropped only for their content: a
  // wrong type, then a JSON string where an object is expected.
  const std::string own = view->url().toString().toStdString();
  window.OnPageMessage("{\"type\":\"other\",\"name\":\"ping\"}", own);
  window.OnPageMessage("\"ping\"", own);
  // This event is well formed and has a handler, so only the address can be the reason to drop it.
  window.OnPageMessage("{\"type\":\"ui.event\",\"name\":\"ping\",\"payload\":1}",
                       "file://" + f.dir.str() + "/plug/other.html");
  // Sent last as a marker: had a 'ping' got through, its echo would stand in the log before this
  // event's error.
  window.EnqueueUiEvent("host_msg", "\"toast\"");
  ASSERT_TRUE(QTest::qWaitFor([&] { return log().find("lua.error") != std::string::npos; }, 30000));
  EXPECT_EQ(log().find("echo"), std::string::npos) << log();
  EXPECT_NE(log().find("no handler for 'host_msg'"), std::string::npos) << log();
  EXPECT_FALSE(window.MayNavigate("https://example.org/"));
  EXPECT_FALSE(window.MayNavigate("file:///etc/passwd"));
  EXPECT_TRUE(window.MayNavigate("file://" + f.component.folder + "/ui/index.html"));
}

TEST(PluginWebviewUiTest, ClosingUnbindsAndDispatchesWhatWasQueued) {
  PageFixture f("on_ui_event('slow', function(p) host.log('handled ' .. p) end)\n");
  {
    // The block's end destroys the window, so the checks below see the state after the close. The
    // test does not wait for the three events, which leaves the close to run those still queued.
    CPluginWebviewDlg window(f.component, 0, "key");
    window.Open("Page");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000));
    for (int i = 0; i < 3; ++i) window.EnqueueUiEvent("slow", std::to_string(i));
  }
  // Everything queued before the close ran; the host no longer reaches the window.
  EXPECT_EQ(f.services.Lines(), (std::vector<std::string>{"handled 0", "handled 1", "handled 2"}));
  EXPECT_FALSE(f.component.Host().Bindings().uiEmit);
}

TEST(PluginWebviewUiTest, ClosingStopsAHandlerThatNeverReturns) {
  // The two handlers hang in different places, one in Lua code and one inside a host call, and the
  // close has to end both.
  PageFixture f(
      "on_ui_event('spin', function() host.log('spinning') while true do end end)\n"
      "on_ui_event('sleep', function() host.log('sleeping') host.sleep(86400000) end)\n");
  for (const char* event : {"spin", "sleep"}) {
    {
      CPluginWebviewDlg window(f.component, 0, "key");
      window.Open("Page");
      ASSERT_TRUE(QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000));
      // Both rounds log to the same services, so the wait compares with the count at this point.
      const std::size_t before = f.services.Lines().size();
      window.EnqueueUiEvent(event, "null");
      // Once the handler has logged, it is running and no longer queued, which is the case the
      // close must deal with.
      ASSERT_TRUE(f.services.WaitFor([&] { return f.services.logLines.size() > before; }));
    }
    // The state serves the next script.
    const std::string script = f.dir.str() + "/after.lua";
    // The temporary stream closes at the end of this statement, so the script is on disk before it
    // is run.
    std::ofstream(script) << "host.log('after')";
    ASSERT_TRUE(f.component.Host().RunScriptFile(script)) << event;
    EXPECT_EQ(f.services.Lines().back(), "after");
  }
}

TEST(PluginWebviewUiTest, FileUrlsAndScriptTexts) {
  // Backslashes turn into slashes, and the space, #, %, ' and ? into %20, %23, %25, %27 and %3F. A
  // bare # or ? would end the path early, and a bare % would read as an escape.
  EXPECT_EQ(MakeFileUrl("C:\\a b\\x#1%'?.css"), "file:///C:/a%20b/x%231%25%27%3F.css");
  EXPECT_EQ(EscapeJsString("a\t\"'\\\n"), "a\\t\\\"\\'\\\\\\n");
}

}  // namespace
