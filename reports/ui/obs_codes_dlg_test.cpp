#include "reports/ui/obs_codes_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "reports/obs_codes_download.h"
#include "reports/obs_codes_path.h"
#include "reports/observatory_codes.h"
#include "tests/loopback_server.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr const char* kTwoStations =
    "<pre>\n"
    "Code  Long.   cos      sin    Name\n"
    "000   0.0000 0.62411 +0.77873 Greenwich\n"
    "250                           Hubble Space Telescope\n"
    "</pre>\n";

struct Window {
  explicit Window(std::string server = "https://mpc.invalid", std::string exe = "")
      : dlg(nullptr, std::move(server), std::move(exe)) {
    std::ofstream(list) << kTwoStations;
    std::ofstream(notes) << "Some notes\n";
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(platform::ui::SW_SHOW);
  }
  std::string LastBox() const { return boxes.boxes().empty() ? "" : boxes.boxes().back().text; }
  void WaitForDownload() {
    // The worker's last message sets the status back.
    while (dlg.IsDownloading() || dlg.GetDlgItemText(1552) != "Ready.")
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  ScopedDataDir data;
  MessageBoxRecorder boxes;
  fs::path list = data.path() / "mine.html";
  fs::path notes = data.path() / "notes.txt";
  CObsCodesDlg dlg;
};

TEST(ObsCodesUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(517);
}

TEST(ObsCodesUiTest, VerifyCountsTheStations) {
  Window w;
  const struct {
    std::string path;
    const char* box;
  } cases[] = {
      {w.list.string(),
       "2 observatories are identified in the file associated with the specified path"},
      {w.notes.string(), "The specified path does not appear to be valid"},
      {(w.data.path() / "missing.html").string(), "The specified path does not appear to be valid"},
  };
  for (const auto& c : cases) {
    w.dlg.SetDlgItemText(1324, c.path);
    w.dlg.SendCommand(1010);
    EXPECT_EQ(w.LastBox(), c.box) << c.path;
    EXPECT_EQ(w.boxes.boxes().back().caption, "Info");
  }
}

TEST(ObsCodesUiTest, OkStoresOnlyAList) {
  Window w;
  w.dlg.SetDlgItemText(1324, w.notes.string());
  w.dlg.SendCommand(1002);
  EXPECT_EQ(w.LastBox(), "The specified path does not appear to be a valid ObsCodes.html file");
  EXPECT_TRUE(w.dlg.IsWindowVisible());
  EXPECT_FALSE(LoadObsCodesPath().has_value());

  w.dlg.SetDlgItemText(1324, w.list.string());
  w.dlg.SendCommand(1002);
  EXPECT_EQ(LoadObsCodesPath(), w.list.string());
  EXPECT_FALSE(w.dlg.IsWindowVisible());

  CObsCodesDlg again(nullptr, "https://mpc.invalid", "");
  ASSERT_TRUE(again.Create());
  EXPECT_EQ(again.GetDlgItemText(1324), w.list.string());
}

TEST(ObsCodesUiTest, CopyForFindOrb) {
  varnu::test::TempDir findOrb;
  const std::string exe = (findOrb.path() / "find_o64").string();
  const struct {
    const char* name;
    std::string exe;
    bool list;
    const char* box;
  } cases[] = {
      {"no executable", "", true,
       "Please specify a path to the FindOrb executable\r\nSettings->FindOrb"},
      {"not a list", exe, false,
       "The specified path does not appear to be a valid ObsCodes.html file"},
      {"no folder", (findOrb.path() / "gone" / "find_o64").string(), true, "Copy failed (1)"},
      {"copied", exe, true, "Copy OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w("https://mpc.invalid", c.exe);
    w.dlg.SetDlgItemText(1324, (c.list ? w.list : w.notes).string());
    w.dlg.SendCommand(1551);
    EXPECT_EQ(w.LastBox(), c.box);
  }
  for (const char* name : {"ObsCodes.html", "ObsCodes.htm"})
    EXPECT_EQ(CountObsCodes((findOrb.path() / name).string()), 2) << name;
}

TEST(ObsCodesUiTest, DownloadFillsTheDataFolderCopy) {
  varnu::test::Loopback<> server;
  std::atomic<int> status = 200;
  std::atomic<bool> hold = false;
  server.server().Post(std::string(kObsCodesPagePath),
                       [&](const httplib::Request&, httplib::Response& res) {
                         if (hold) server.Hold();
                         res.status = status;
                         res.set_content(kTwoStations, "text/html");
                       });
  server.Start();
  Window w(server.Url(""));
  std::ofstream(w.data.path() / "service_hosts.txt") << "minor_planet_center=" << server.Url("");
  std::unique_ptr<CObsCodesDlg> opened;
  OpenObsCodes(opened, nullptr, "");
  EXPECT_EQ(opened->GetDlgItemText(1323), server.Url("/iau/lists/ObsCodes.html"));
  const fs::path copy = w.data.path() / "ObsCodes.html";

  hold = true;
  w.dlg.SendCommand(1550);
  EXPECT_EQ(w.dlg.GetDlgItemText(1552), "Starting download...");
  EXPECT_FALSE(w.dlg.GetDlgItem(1550)->IsWindowEnabled());
  w.dlg.SendCommand(1550);
  EXPECT_EQ(w.LastBox(), "Download in progress -- please wait");
  server.Release();
  w.WaitForDownload();
  EXPECT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.dlg.GetDlgItemText(1552), "Ready.");
  EXPECT_TRUE(w.dlg.GetDlgItem(1550)->IsWindowEnabled());
  EXPECT_EQ(w.dlg.GetDlgItemText(1324), copy.string());
  EXPECT_EQ(CountObsCodes(copy.string()), 2);

  status = 500;
  w.dlg.SetDlgItemText(1324, "");
  w.dlg.SendCommand(1550);
  w.WaitForDownload();
  EXPECT_EQ(w.LastBox(), "HTTP response '500' returned for '127.0.0.1' (response should be 200)");
  EXPECT_EQ(w.dlg.GetDlgItemText(1324), copy.string());
  EXPECT_EQ(CountObsCodes(copy.string()), 2);
}

}  // namespace
