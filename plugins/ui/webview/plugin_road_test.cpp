// A user's road with a plug-in: installed from the (loopback, HTTPS) catalogue in the download
// window, shown in the Plugins menu at the next start, its page's button runs Lua that loads the
// image set and runs the tracker, the page shows the result; then disabled and uninstalled in
// the manager.
#include <gtest/gtest.h>
#include <zip.h>

#include <QTest>
#include <QWebEngineView>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/calibration_test_files.h"
#include "platform/process.h"
#include "plugins/plugin_registry.h"
#include "plugins/ui/plugin_download_dlg.h"
#include "plugins/ui/plugin_manager_dlg.h"
#include "plugins/ui/webview/plugin_webview_dlg.h"
#include "plugins/ui/webview/test_page_fixture.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/test_certificate.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using varnu::test::MakeCertificate;

// The manifest says enabled, so the page's menu item can appear at the next start without a visit
// to the manager.
const char* kManifest =
    "<plugin_version>1.1</plugin_version><min_varnu_version>1000</min_varnu_version>"
    "<plugin_name>Demo</plugin_name><plugin_id>5</plugin_id><plugin_author>Tester</plugin_author>"
    "<plugin_url>none</plugin_url><plugin_desc>A page</plugin_desc><enabled>1</enabled>";
// The plug-in menu label here is the text the second start looks up in the menu.
const char* kComponent =
    "<enabled>1</enabled><disp_order>0</disp_order><has_gui>1</has_gui><gui_title>Demo Page"
    "</gui_title><injection_point>0</injection_point><injection_module>0</injection_module>"
    "<injection_order>0</injection_order><access_from_plugin_menu>1</access_from_plugin_menu>"
    "<plugin_menu_label>Demo Page</plugin_menu_label><access_from_menu>0</access_from_menu>"
    "<menu_item_label>x</menu_item_label><replaces_std_menu>0</replaces_std_menu>";
// The button sends 'run' to Lua, and the 'result' event brings back the text that replaces "idle";
// the test reads that paragraph to follow the whole round trip.
const char* kPage = R"(<html><body><button id="go">Run</button><p id="out">idle</p><script>
  vr.on('result', function (p) { document.getElementById('out').textContent = p.text; });
  document.getElementById('go').onclick = function () { vr.emit('run'); };
</script></body></html>)";
// The calls are nested because each one reports through a callback: the tracker starts only after
// the images have loaded, and the page hears of it only after the tracker has finished.
const char* kScript = R"(
on_ui_event('run', function(payload)
  host.images.load(function(ok, text)
    host.tracker.synthetic(function(ok2, text2)
      ui_emit('result', '{"text":"' .. host.images.get_count() .. ' images, ' .. text2 .. '"}')
    end)
  end)
end)
)";

// Writes the plug-in's archive and returns its SHA-256 as hexadecimal text, or an empty string
// when the digest tool prints nothing; the caller checks the length.
std::string Package(const fs::path& path) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  const std::pair<const char*, const char*> files[] = {{"demo/manifest.txt", kManifest},
                                                       {"demo/page/component.txt", kComponent},
                                                       {"demo/page/ui/index.html", kPage},
                                                       {"demo/page/scripts/plugin.lua", kScript}};
  // With the last argument of zip_source_buffer at 0, libzip neither copies nor frees the text. It
  // is read only at zip_close, so it must live until then, as these constants do.
  for (const auto& [name, text] : files)
    zip_file_add(z, name, zip_source_buffer(z, text, std::strlen(text), 0), ZIP_FL_ENC_UTF_8);
  // The archive is written here, so the digest has to be taken after this call.
  zip_close(z);
  std::string digest;
  // The tool prints the digest, then the file name; only the first 64 characters are kept.
  FILE* p = popen(("sha256sum '" + path.string() + "'").c_str(), "r");
  char buf[128] = {};
  if (p && fgets(buf, sizeof buf, p)) digest.assign(buf, 64);
  if (p) pclose(p);
  return digest;
}

// Each Program below is one start of the program. All of them share the same data folder, which is
// how the installed plug-in carries over from one block to the next.
TEST(PluginRoadUiTest, InstallRunDisableUninstall) {
  // Chromium's sandbox cannot start for root in a test container.
  varnu::test::ScopedEnv noSandbox("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // What the program's entry installs: component windows are web views.
  PluginRegistry::SetDefaultWindowFactory(PluginWebviewFactory());
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir dir;
  if (!MakeCertificate(dir.path())) GTEST_SKIP() << "openssl tool not available";
  const std::string digest = Package(dir.path() / "demo.zip");
  // 32 bytes as hexadecimal digits. An empty digest stops the test here, before it could show up
  // as a puzzling install failure.
  ASSERT_EQ(digest.size(), 64u);
  const std::string catalogue =
      "<version>131071</version>\n<plugin><plugin_version>1.1</plugin_version>"
      "<plugin_name>Demo</plugin_name><plugin_file>demo</plugin_file><plugin_sha256>" +
      digest + "</plugin_sha256></plugin>\n";
  // The server and the service settings below use the same certificate file: here to identify the
  // server, there as the CA file, since no public authority vouches for it.
  varnu::test::Loopback<httplib::SSLServer> server((dir.path() / "cert.pem").c_str(),
                                                   (dir.path() / "key.pem").c_str());
  server.server().Get("/plugin/plugin_list_online.txt",
                      [&](const httplib::Request&, httplib::Response& res) {
                        res.set_content(catalogue, "text/plain");
                      });
  const auto zipBytes = varnu::test::ReadFileBytes(dir.path() / "demo.zip");
  server.server().Get("/plugin/demo.zip", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(zipBytes.begin(), zipBytes.end()), "application/zip");
  });
  server.Start();
  // Written before the first Program starts, and after the server has started, because it holds
  // the server's address.
  std::ofstream(data.path() / "service_hosts.txt")
      << "plugin_service=" << server.Url("", "https")
      << "\nplugin_service_ca_file=" << (dir.path() / "cert.pem").string() << "\n";

  {
    Program p;
    // This command opens the plug-in manager; the third start uses it again.
    p.window.SendCommand(34059);
    CPluginManagerDlg* manager = p.window.PluginManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->PaneText().find("No plugins installed."), std::string::npos);
    manager->SendCommand(CPluginManagerDlg::kDownload);
    CPluginDownloadDlg* download = manager->Download();
    ASSERT_NE(download, nullptr);
    // The list arrives over the network, so the row is awaited rather than expected at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return download->List().GetItemCount() == 1; }, 60000))
        << download->PaneText();
    // Column 3 shows "---" before the install and the installed version, 1.1, after it.
    EXPECT_EQ(download->List().GetItemText(0, 3), "---");
    download->List().SelectRow(0);
    download->SendCommand(CPluginDownloadDlg::kInstall);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return download->PaneText().find("Extraction OK") != std::string::npos; }, 60000))
        << download->PaneText();
    EXPECT_EQ(download->List().GetItemText(0, 3), "1.1");
    // The downloaded archive is removed once it has been unpacked.
    EXPECT_FALSE(fs::exists(data.path() / "plugins" / "demo.zip"));
    ASSERT_EQ(manager->List().GetItemCount(), 1);
    EXPECT_NE(manager->PaneText().find("Program restart required."), std::string::npos);
  }

  // The next start: the page's item in the Plugins menu, and its button runs the script.
  varnu::test::TempDir images;
  // Three flat frames of 64 by 48 pixels with values 1001, 1002 and 1003, observed one minute
  // apart from 20:01 to 20:03.
  for (int n = 1; n <= 3; ++n) {
    caltest::FitsSpec s;
    s.width = 64;
    s.height = 48;
    s.pixels.assign(64 * 48, 1000.0 + n);
    s.cards = {"EXPTIME=30.0", "DATE-OBS='2024-03-01T20:0" + std::to_string(n) + ":00.000'"};
    caltest::WriteFits(images.str() + "/f" + std::to_string(n) + ".fit", s);
  }
  {
    Program p;
    ASSERT_TRUE(p.window.GetMenu()->HasMenuItem(8500));
    EXPECT_EQ(p.window.GetMenu()->GetMenuStringById(8500), "Demo Page");
    CImageManagerDlg* manager = p.window.ImageManager();
    ASSERT_TRUE(manager->AddFolder(p.window.GetSafeHwnd(), 0, images.str()));
    // Adding a folder goes on in the background. Both conditions are needed: the end of the
    // adding, and all three files present, as the script's image count depends on them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !manager->IsAdding() && manager->entries().size() == 3; }, 60000));
    p.window.SendCommand(8500);
    ASSERT_EQ(p.window.Plugins().WindowCount(), 1u);
    // The menu command has already opened the window. It is opened again through OpenGui because
    // that call returns the window object, which the test needs to run scripts in its page.
    PluginComponent* component = p.window.Plugins().FindByMenuId(8500);
    ASSERT_NE(component, nullptr);
    auto* page = dynamic_cast<CPluginWebviewDlg*>(p.window.Plugins().OpenGui(*component));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(p.window.Plugins().WindowCount(), 1u);  // reopening replaced the window
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->PageLoaded(); }, 60000));
    // A finished load alone does not show that the injected bridge is there; window.vr does.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Js(page->View(), "typeof window.vr") == "object"; }, 30000));
    // The trailing string gives the script a plain value to return.
    Js(page->View(), "document.getElementById('go').click(); 'clicked'");
    // find must give 0, so the text has to begin with the image count; what follows "Tracker" is
    // left open. The limit is five minutes because the tracker really runs.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return Js(page->View(), "document.getElementById('out').textContent")
                     .find("3 images, Tracker") == 0;
        },
        300000))
        << Js(page->View(), "document.getElementById('out').textContent");
  }

  // Disabled, then uninstalled: the folder below plugins/ goes.
  {
    Program p;
    p.window.SendCommand(34059);
    CPluginManagerDlg* manager = p.window.PluginManager();
    ASSERT_EQ(manager->List().GetItemCount(), 1);
    manager->List().SelectRow(0);
    manager->SendCommand(CPluginManagerDlg::kDisable);
    // Disabling keeps the row; only uninstalling takes it away. Column 3 of this list tells
    // whether the plug-in is enabled.
    ASSERT_EQ(manager->List().GetItemCount(), 1);
    EXPECT_EQ(manager->List().GetItemText(0, 3), "No");
    manager->List().SelectRow(0);
    // The answer is set before the command, because the uninstall asks its question while the
    // command runs.
    boxes.AnswerWith(platform::IDYES);
    manager->SendCommand(CPluginManagerDlg::kUninstall);
    EXPECT_FALSE(fs::exists(data.path() / "plugins" / "demo"));
    EXPECT_EQ(manager->List().GetItemCount(), 0);
    ASSERT_FALSE(boxes.boxes().empty());
    // The question must have named the very folder that was deleted.
    EXPECT_NE(boxes.boxes().back().text.find((data.path() / "plugins" / "demo").string()),
              std::string::npos);
  }
}

}  // namespace
