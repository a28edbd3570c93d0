// The download window installing packages from a loopback plug-in server.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "plugins/test_package_zip.h"
#include "plugins/ui/plugin_download_dlg.h"
#include "plugins/ui/plugin_manager_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
  const auto bytes = varnu::test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// A loopback plug-in server whose catalogue lists the packages made with Add, in order.
class PluginDownloadUiTest : public ::testing::Test {
 protected:
  // Writes the package to disk and appends one catalogue line. Open counts those line ends to know
  // how many rows to wait for, so call Add before Open. The file name must be made of word
  // characters, because the package route matches only \w+.
  void Add(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries,
           bool upperDigest = false) {
    const fs::path zip = dir.path() / (file + ".zip");
    MakeZip(zip, entries);
    std::string digest = FileSha256(zip.string());
    if (upperDigest)
      for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    catalogue += "<plugin><plugin_version>1.1</plugin_version><plugin_name>" + file +
                 "</plugin_name><plugin_file>" + file + "</plugin_file><plugin_sha256>" + digest +
                 "</plugin_sha256></plugin>\n";
  }

  // The download window of p's plug-in manager once its catalogue is listed.
  CPluginDownloadDlg* Open(Program& p) {
    // The handler captures by reference and reads the catalogue when the request arrives, not when
    // the route is set up.
    server.server().Get("/plugin/plugin_list_online.txt",
                        [&](const httplib::Request&, httplib::Response& res) {
                          res.set_content(catalogue, "text/plain");
                        });
    server.server().Get(
        R"(/plugin/(\w+)\.zip)", [&](const httplib::Request& req, httplib::Response& res) {
          res.set_content(Bytes(dir.path() / (req.matches[1].str() + ".zip")), "application/zip");
        });
    server.Start();
    // The URL is known only once the server runs, and the hosts file must be written before the
    // window asks for its catalogue. The temporary stream closes at the end of the statement, so
    // the text is on disk by then.
    std::ofstream(data.path() / "service_hosts.txt") << "plugin_service=" << server.Url("") << "\n";
    p.window.SendCommand(34059);
    manager = p.window.PluginManager();
    if (!manager) return nullptr;
    manager->SendCommand(CPluginManagerDlg::kDownload);
    CPluginDownloadDlg* download = manager->Download();
    // The version line ends in a newline too, hence the minus one: two packages make three line
    // ends and two rows.
    const int rows = static_cast<int>(std::count(catalogue.begin(), catalogue.end(), '\n')) - 1;
    if (!download ||
        !QTest::qWaitFor([&] { return download->List().GetItemCount() == rows; }, 60000))
      return nullptr;
    return download;
  }

  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir dir;
  varnu::test::Loopback<> server;
  std::string catalogue = "<version>131071</version>\n";
  CPluginManagerDlg* manager = nullptr;
};

// Waits for the install to end, not to succeed: a refused package also ends with the restart line,
// so callers must look for "Extraction OK" or "Extraction failed." in the pane themselves.
bool Installed(CPluginDownloadDlg* download, int row) {
  download->List().SelectRow(row);
  download->SendCommand(CPluginDownloadDlg::kInstall);
  return QTest::qWaitFor(
      [&] {
        const std::string pane = download->PaneText();
        return !download->Downloading() && pane.find("Program restart required.") != pane.npos;
      },
      60000);
}

TEST_F(PluginDownloadUiTest, PackageUnpacksOffTheWindowThreadIntoItsOwnFolderOnly) {
  Add("demo",
      {{"demo/manifest.txt", Manifest("Demo", 5, "1.1")},
       {"demo/page/data.bin", std::string(4 << 20, '\0')}},
      true);
  Add("evil", {{"evil/manifest.txt", Manifest("Evil", 6, "1.1")},
               {"evil/page/component.txt", "x"},
               {"kvp_Demo5.txt", "key=stolen"}});
  Program p;
  CPluginDownloadDlg* download = Open(p);
  ASSERT_NE(download, nullptr);

  // The catalogue's digest in capitals; progress lines, posted by the unpacking thread, come
  // before the end that it posts last.
  ASSERT_TRUE(Installed(download, 0)) << download->PaneText();
  std::string pane = download->PaneText();
  const std::size_t progress = pane.find("Unpacked 100%"), ok = pane.find("Extraction OK");
  ASSERT_NE(ok, std::string::npos) << pane;
  // This also proves that the progress line exists: a missing one gives npos, the largest size_t,
  // and the comparison fails.
  EXPECT_LT(progress, ok) << pane;
  EXPECT_NE(pane.find("Unpacked 50%"), std::string::npos) << pane;
  EXPECT_EQ(download->List().GetItemText(0, 3), "1.1");
  EXPECT_EQ(fs::file_size(data.path() / "plugins" / "demo" / "page" / "data.bin"), 4u << 20);

  // An entry at the plugins root: nothing of the package is written, not even its folder.
  ASSERT_TRUE(Installed(download, 1)) << download->PaneText();
  pane = download->PaneText();
  EXPECT_NE(pane.find("[kvp_Demo5.txt] lies outside"), std::string::npos) << pane;
  EXPECT_NE(pane.find("Extraction failed."), std::string::npos) << pane;
  EXPECT_FALSE(fs::exists(data.path() / "plugins" / "kvp_Demo5.txt"));
  EXPECT_FALSE(fs::exists(data.path() / "plugins" / "evil"));
  EXPECT_FALSE(fs::exists(data.path() / "plugins" / "evil.zip"));
  // The installed column keeps its mark for "not installed", where row 0 changed to its version.
  EXPECT_EQ(download->List().GetItemText(1, 3), "---");
}

// Replacing the window while it unpacks stops and waits for the unpacking: the plug-in is
// there whole or not at all, and neither the staging folder nor the download stays.
TEST_F(PluginDownloadUiTest, ClosingWhileUnpackingLeavesNoHalfPlugin) {
  // Two files of 64 MiB each keep the unpacking busy long enough for the window to be replaced in
  // the middle of it.
  Add("big", {{"big/manifest.txt", Manifest("Big", 8, "1.1")},
              {"big/a.bin", std::string(64 << 20, '\0')},
              {"big/b.bin", std::string(64 << 20, '\0')}});
  Program p;
  CPluginDownloadDlg* download = Open(p);
  ASSERT_NE(download, nullptr);
  download->List().SelectRow(0);
  download->SendCommand(CPluginDownloadDlg::kInstall);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return download->PaneText().find("Extracting plugin...") != std::string::npos; },
      60000));
  // OnDownload destroys the old window before it makes the new one, and that joins the unpacking
  // thread. The checks below therefore need no wait, and the download pointer must not be used
  // from here on.
  manager->SendCommand(CPluginManagerDlg::kDownload);
  const fs::path plugins = data.path() / "plugins";
  EXPECT_FALSE(fs::exists(plugins / ".unpacking_big"));
  EXPECT_FALSE(fs::exists(plugins / "big.zip"));
  // Either outcome is right, depending on how far the thread had come. b.bin is the last entry of
  // the package, so its full 67108864 bytes show that the unpacking ran to its end.
  if (fs::exists(plugins / "big")) {
    EXPECT_EQ(fs::file_size(plugins / "big" / "b.bin"), 64u << 20);
  }
}

}  // namespace
