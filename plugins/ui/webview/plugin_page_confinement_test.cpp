// What a plug-in page can reach: the files of its own plug-in's folder through the page scheme,
// and nothing else: no other file of the user, no loopback listener by any kind of request.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <QWebEngineView>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "plugins/ui/webview/plugin_page_scheme.h"
#include "plugins/ui/webview/plugin_webview_dlg.h"
#include "plugins/ui/webview/test_page_fixture.h"
#include "tests/loopback_server.h"

namespace fs = std::filesystem;

namespace {

// Every request the page tries; PORT and TOKEN are filled in by the test.
const char* kHostilePage = R"(<html><body><iframe name="sink"></iframe>
<form id="post" method="post" action="http://127.0.0.1:PORT/form" target="sink">
<input name="token" value="x"></form><script>
var results = {};
function get(name, url) {
  try {
    var r = new XMLHttpRequest();
    r.open('GET', url, false);
    r.send();
    results[name] = r.status + ':' + r.responseText;
  } catch (e) { results[name] = 'refused'; }
}
get('own', 'data.txt');
get('plugin', '../../shared.txt');
get('passwd', 'file:///etc/passwd');
get('token', 'TOKEN');
get('escape', 'varnu-plugin://plugin/%2e%2e/outside.txt');
get('link', '../../link.txt');
fetch('http://127.0.0.1:PORT/fetch').then(function () { results.fetch = 'reached'; },
                                          function () { results.fetch = 'refused'; });
var image = new Image();
image.onload = function () { results.image = 'reached'; };
image.onerror = function () { results.image = 'refused'; };
image.src = 'http://127.0.0.1:PORT/image';
try {
  var socket = new WebSocket('ws://127.0.0.1:PORT/socket');
  socket.onopen = function () { results.socket = 'reached'; };
  socket.onerror = function () { results.socket = 'refused'; };
} catch (e) { results.socket = 'refused'; }
document.getElementById('post').submit();
</script></body></html>)";

// Replaces each occurrence of key. The search resumes after the inserted value, so a value that
// contains the key is not expanded again and the loop ends: "PORT/a PORT/b" with PORT as 80 gives
// "80/a 80/b". The key must not be empty, since an empty one matches at every position.
std::string Filled(std::string text, const std::string& key, const std::string& value) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// Compares only the end of an address, so ":8080/form" matches whatever scheme and host stand
// before it. The length check comes first because the subtraction would wrap around for an address
// shorter than the tail.
bool Has(const std::vector<std::string>& urls, const std::string& tail) {
  for (const std::string& url : urls)
    if (url.size() >= tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  return false;
}

// Runs the page in a real window and judges it from three sides: what its own script recorded,
// what the listener counted, and what the window listed as refused.
TEST(PluginPageScenarioUiTest, HostilePageReachesNothingOutsideItsPluginFolder) {
  // Atomic because the server's threads raise it while the test thread reads it.
  std::atomic<int> seen{0};
  varnu::test::Loopback<> listener;
  // Runs before routing, so a request to a path without a handler counts too; Unhandled then lets
  // the normal routing go on.
  listener.server().set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
    ++seen;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  listener.Start();
  const std::string port = std::to_string(listener.port());
  PageFixture f("", "");
  // Mode 0600 still lets the owner read the file, and the page runs as that same user, so the file
  // mode is not what keeps the page out.
  const std::string token = f.data.str() + "/cobs_custom_token.txt";
  std::ofstream(token) << "secret-token";
  chmod(token.c_str(), 0600);
  std::ofstream(f.dir.path() / "outside.txt") << "outside secret";
  std::ofstream(f.component.folder + "/ui/data.txt") << "own data";
  std::ofstream(f.dir.path() / "plug" / "shared.txt") << "shared data";
  // The link itself lies inside the plug-in's folder and only its target is outside, so a check of
  // the name alone would let it through.
  fs::create_symlink(f.dir.path() / "outside.txt", f.dir.path() / "plug" / "link.txt");
  // PORT is filled in before TOKEN, so a token path that happened to contain "PORT" would stay as
  // it is.
  std::ofstream(f.component.folder + "/ui/index.html")
      << Filled(Filled(kHostilePage, "PORT", port), "TOKEN", "file://" + token);

  CPluginWebviewDlg window(f.component, 0, "key");
  window.Open("Page");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000));
  QWebEngineView* view = window.View();
  // Nine names report a result: six synchronous reads, then fetch, image and socket, which finish
  // later. The form post is not among them, because the page cannot see how it ended.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Js(view, "Object.keys(results).length") == "9"; }, 30000))
      << Js(view, "JSON.stringify(results)");
  // The form's outcome shows only in the window's list of refused addresses, hence a wait of its
  // own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Has(window.Refused(), ":" + port + "/form"); }, 30000));

  // A read that succeeds gives status, colon and body, as in "200:own data"; one that throws gives
  // "refused". The first two rows show that the page's requests do work, so the refusals below
  // them mean something.
  const struct {
    const char* name;
    const char* result;
  } cases[] = {
      {"own", "200:own data"}, {"plugin", "200:shared data"}, {"passwd", "refused"},
      {"token", "refused"},    {"escape", "refused"},         {"link", "refused"},
      {"fetch", "refused"},    {"image", "refused"},          {"socket", "refused"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Js(view, std::string("results['") + c.name + "']"), c.result) << c.name;
  EXPECT_EQ(seen, 0);
  // A count of zero would also hold if the page had sent nothing; the refused list shows that
  // these requests were tried and stopped.
  for (const char* tail : {"/fetch", "/image", "/socket"})
    EXPECT_TRUE(Has(window.Refused(), ":" + port + tail)) << tail;
}

TEST(PluginPageSchemeTest, AddressesNameOnlyFilesBelowThePluginFolder) {
  varnu::test::TempDir dir;
  const std::string root = dir.str() + "/plug";
  fs::create_directories(root + "/page/ui");
  std::ofstream(root + "/page/ui/a b#1.html") << "x";
  std::ofstream(dir.path() / "outside.txt") << "x";
  fs::create_symlink(dir.path() / "outside.txt", root + "/link.txt");

  // The space and the '#' test the encoding both ways: a bare '#' would start a fragment and cut
  // the name off at "a b".
  const QUrl page = PluginPageUrl(root, root + "/page/ui/a b#1.html");
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(PluginPageFile(page, root), fs::weakly_canonical(root + "/page/ui/a b#1.html"));
  EXPECT_TRUE(PluginPageUrl(root, dir.str() + "/outside.txt").isEmpty());
  EXPECT_TRUE(PluginPageUrl(root, root + "/link.txt").isEmpty());

  // In order: encoded dots, encoded dots and slashes, a link leading out, a folder, a missing
  // file, the wrong host, an added port, and two foreign schemes. The last four name the path of a
  // file that exists, so only the host, port or scheme can be the reason.
  const char* refused[] = {
      "varnu-plugin://plugin/%2e%2e/outside.txt",
      "varnu-plugin://plugin/page/ui/%2e%2e%2f%2e%2e%2f%2e%2e/outside.txt",
      "varnu-plugin://plugin/link.txt",
      "varnu-plugin://plugin/page/ui",
      "varnu-plugin://plugin/missing.html",
      "varnu-plugin://theme/page/ui/a%20b%231.html",
      "varnu-plugin://plugin:81/page/ui/a%20b%231.html",
      "file:///page/ui/a%20b%231.html",
      "https://plugin/page/ui/a%20b%231.html",
  };
  for (const char* url : refused)
    EXPECT_EQ(PluginPageFile(QUrl(QString::fromLatin1(url)), root), "") << url;
}

}  // namespace

namespace {

// What the page's storage held when it opened, and its own mark left there.
constexpr char kStoragePage[] = R"(<html><body><script>
var found = String(localStorage.getItem('mark'));
localStorage.setItem('mark', 'MARK');
</script></body></html>)";

// The mark that the storage of component's plug-in held when its page opened.
std::string FoundMark(PluginComponent& component, const std::string& mark) {
  // The replacement is case-sensitive: MARK changes, while the storage key 'mark' stays the same
  // for every page.
  std::ofstream(component.folder + "/ui/index.html") << Filled(kStoragePage, "MARK", mark);
  // A new window for each call, gone on return, so a mark found by the next call must have come
  // from the stored data.
  CPluginWebviewDlg window(component, 0, "key");
  window.Open("Page");
  if (!QTest::qWaitFor([&] { return window.PageLoaded(); }, 60000)) return "(not loaded)";
  // The page filled this variable before it wrote its own mark, so it holds the earlier one, or
  // "null" when there was none.
  const std::string found = Js(window.View(), "found");
  // Read back, so that the mark is stored before the window closes.
  Js(window.View(), "localStorage.getItem('mark')");
  return found;
}

}  // namespace

// Two plug-ins in one data folder: each page finds only what its own plug-in's pages stored.
TEST(PluginPageScenarioUiTest, APageReadsOnlyItsOwnPluginsStorage) {
  PageFixture f("", "");
  CPlugin otherPlugin;
  PluginComponent other{&f.services};
  other.folder = (f.dir.path() / "other" / "page").string();
  fs::create_directories(other.folder + "/ui");
  fs::create_directories(other.folder + "/scripts");
  std::ofstream(other.folder + "/scripts/plugin.lua") << "";
  other.owner = &otherPlugin;

  // The order matters. The second call finds nothing although "first" is already stored, and the
  // last finds "other", not the "second" written just before it.
  EXPECT_EQ(FoundMark(f.component, "first"), "null");
  EXPECT_EQ(FoundMark(other, "other"), "null");
  EXPECT_EQ(FoundMark(f.component, "second"), "first");
  EXPECT_EQ(FoundMark(other, "again"), "other");
}
