// A component's page window on its own: the bridge's messages both ways, and what the window
// refuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWebEngineView>
#include <QWidget>
#include <fstream>

#include "plugins/ui/webview/plugin_page_scheme.h"
#include "plugins/ui/webview/plugin_webview_dlg.h"
#include "plugins/ui/webview/test_page_fixture.h"
#include "shell/main_dialog.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/disabled_test_in_child.h"

namespace {

// Logs the events Lua sends.
const char* kLogPage =
    "<html><body><p id='log'></p><input id='field' value='a'><script>"
    "['lua.warn','lua.error','echo'].forEach(function(e){vr.on(e,function(p){"
    "document.getElementById('log').textContent += e + '=' + JSON.stringify(p) + ';';});});"
    "</script></body></html>";

TEST(PluginWebviewUiTest, BridgeCarriesEventsBothWays) {
  PageFixture f(
      "on_ui_event('ping', function(p) ui_emit('echo', p) end)\n"
      "on_ui_event('ask', function(p) ui_emit('echo', '\"' .. dom_get('#field', 'value') .. "
      "'\"') end)\n",
      kLogPage);
  CPluginWebviewDlg window(f.component, 0, "key");
  window.Open("Page");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000));
  QWebEngineView* view = window.View();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Js(view, "typeof vr") == "object"; }, 30000));
  auto log = [&] { return Js(view, "document.getElementById('log').textContent"); };
  Js(view, "vr.emit('ping', {n: 1}); vr.emit('x'); 'sent'");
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
  const std::string own = view->url().toString().toStdString();
  window.OnPageMessage("{\"type\":\"other\",\"name\":\"ping\"}", own);
  window.OnPageMessage("\"ping\"", own);
  std::ofstream(f.dir.path() / "plug" / "other.html") << "<html></html>";
  const std::string other = PluginPageUrl(f.dir.str() + "/plug", f.dir.str() + "/plug/other.html")
                                .toString()
                                .toStdString();
  ASSERT_FALSE(other.empty());
  window.OnPageMessage("{\"type\":\"ui.event\",\"name\":\"ping\",\"payload\":1}", other);
  window.OnPageMessage("{\"type\":\"ui.event\",\"name\":\"ping\",\"payload\":1}",
                       "file://" + f.component.folder + "/ui/index.html");
  window.EnqueueUiEvent("host_msg", "\"toast\"");
  ASSERT_TRUE(QTest::qWaitFor([&] { return log().find("lua.error") != std::string::npos; }, 30000));
  EXPECT_EQ(log().find("echo"), std::string::npos) << log();
  EXPECT_NE(log().find("no handler for 'host_msg'"), std::string::npos) << log();
  EXPECT_FALSE(window.MayNavigate("https://example.org/"));
  EXPECT_FALSE(window.MayNavigate("file:///etc/passwd"));
  // Only through the page scheme, never as a file, not even the page itself.
  EXPECT_FALSE(window.MayNavigate("file://" + f.component.folder + "/ui/index.html"));
  EXPECT_TRUE(window.MayNavigate(own));
  EXPECT_TRUE(window.MayNavigate(other));
}

TEST(PluginWebviewUiTest, ClosingUnbindsAndDispatchesWhatWasQueued) {
  PageFixture f("on_ui_event('slow', function(p) host.log('handled ' .. p) end)\n", kLogPage);
  {
    CPluginWebviewDlg window(f.component, 0, "key");
    window.Open("Page");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000));
    for (int i = 0; i < 3; ++i) window.EnqueueUiEvent("slow", std::to_string(i));
  }
  // Everything queued before the close ran; the host no longer reaches the window.
  EXPECT_EQ(f.services.Lines(), (std::vector<std::string>{"handled 0", "handled 1", "handled 2"}));
  EXPECT_FALSE(f.component.Host().Bindings().uiEmit);
}

// Under a window manager, which hands the focus to a new window only when asked.
TEST(PluginPageWindowManagerUiTest, OpensInFrontOfTheMainWindow) {
  PageFixture f("", kLogPage);
  varnu::test::WriteUnreachableServiceHosts(f.data.path());
  Program p;
  QWidget* main = p.window.GetWidget();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return main->isActiveWindow(); }, 10000));
  CPluginWebviewDlg window(f.component, 0, "key",
                           platform::ui::CWnd::FromHandle(GetMainDialog()->GetSafeHwnd()));
  window.Open("Page");
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.GetWidget()->isActiveWindow(); }, 10000));
  EXPECT_FALSE(main->isActiveWindow());
}

// Run by the next test in a process of its own, where no page has started the web engine yet.
TEST(PluginWebviewUiTest, DISABLED_PageWithTheSandboxOn) {
  if (geteuid() != 0) GTEST_SKIP() << "the web engine refuses only root";
  PageFixture f("", kLogPage);
  varnu::test::ScopedEnv sandboxOn("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
  varnu::test::MessageBoxRecorder boxes;
  CPluginWebviewDlg window(f.component, 0, "key");
  window.Open("Page");
  EXPECT_EQ(window.View(), nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("runs as root"), std::string::npos);
  EXPECT_NE(boxes.boxes()[0].text.find("QTWEBENGINE_DISABLE_SANDBOX=1"), std::string::npos);
}

TEST(PluginWebviewUiTest, AsRootAPageIsRefusedAndTheProgramGoesOn) {
  if (geteuid() != 0) GTEST_SKIP() << "the web engine refuses only root";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QTWEBENGINE_DISABLE_SANDBOX");
  env.remove("QTWEBENGINE_CHROMIUM_FLAGS");
  EXPECT_TRUE(
      varnu::test::PassesInAChild("PluginWebviewUiTest.DISABLED_PageWithTheSandboxOn", env));
}

TEST(PluginWebviewUiTest, ClosingStopsAHandlerThatNeverReturns) {
  PageFixture f(
      "on_ui_event('spin', function() host.log('spinning') while true do end end)\n"
      "on_ui_event('sleep', function() host.log('sleeping') host.sleep(86400000) end)\n",
      kLogPage);
  for (const char* event : {"spin", "sleep"}) {
    {
      CPluginWebviewDlg window(f.component, 0, "key");
      window.Open("Page");
      ASSERT_TRUE(QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000));
      const std::size_t before = f.services.Lines().size();
      window.EnqueueUiEvent(event, "null");
      ASSERT_TRUE(f.services.WaitFor([&] { return f.services.logLines.size() > before; }));
    }
    // The state serves the next script.
    const std::string script = f.dir.str() + "/after.lua";
    std::ofstream(script) << "host.log('after')";
    ASSERT_TRUE(f.component.Host().RunScriptFile(script)) << event;
    EXPECT_EQ(f.services.Lines().back(), "after");
  }
}

TEST(PluginWebviewUiTest, ScriptTexts) {
  EXPECT_EQ(EscapeJsString("a\t\"'\\\n"), "a\\t\\\"\\'\\\\\\n");
}

}  // namespace
