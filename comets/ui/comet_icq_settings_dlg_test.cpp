// The Comet ICQ Settings window as a user reaches it: the comet photometry window's "Update ICQ
// Settings...", the codes picked from the key lists, OK and its refusals, and the download of
// the four lists from a loopback stand-in of the service.
#include "comets/ui/comet_icq_settings_dlg.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "comets/comet_icq_settings.h"
#include "foundation/obs_data_path.h"
#include "foundation/ui/progress_dlg.h"
#include "photometry/ui/comet_photometry_dlg.h"
#include "platform/ui/controls.h"
#include "tests/loopback_server.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

using namespace varnu::test;
using Dlg = CCometICQSettingsDlg;
namespace fs = std::filesystem;

// Builds a key list in the service's form, a key, a tab and a description on each line. Lines("T",
// 2) gives "T0", tab, "T number 0", then "T1", tab, "T number 1", each ended by CR LF.
std::string Lines(const std::string& prefix, int count) {
  std::string text;
  for (int k = 0; k < count; ++k)
    text += prefix + std::to_string(k) + "\t" + prefix + " number " + std::to_string(k) + "\r\n";
  return text;
}

// Answers each list with its lines; a list not in the table is 404.
struct IcqService {
  Loopback<> http;
  std::mutex mutex;
  std::map<std::string, std::string> lists;
  // Requests in order of arrival as "list/format", for example "chip/vrn".
  std::vector<std::string> asked;

  IcqService() {
    http.server().Get("/api/icq/export_list.api",
                      [this](const httplib::Request& req, httplib::Response& res) {
                        std::lock_guard lock(mutex);
                        const std::string list = req.get_param_value("icq_list");
                        // Recorded before the lookup, so a request that ends in 404 is listed too.
                        asked.push_back(list + "/" + req.get_param_value("format"));
                        const auto found = lists.find(list);
                        if (found == lists.end()) {
                          res.status = 404;
                          return;
                        }
                        res.set_content(found->second, "text/plain");
                      });
    http.Start();
  }
};

// Binary mode keeps line ends as stored, so two files compare equal only if their bytes do. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A viewer session on a small image set, with the comet photometry window opened from the menu.
// The settings window is not opened until a test calls Open, which leaves room to fill
// service.lists first.
struct IcqSession : ViewerSession {
  IcqService service;
  CCometPhotometryDlg* comet = nullptr;
  Dlg* dlg = nullptr;

  IcqSession()
      : ViewerSession([](const std::string& folder) {
          // Two frames of 64 by 64 pixels, 8192 values in all, each 1000; the tests need an open
          // set, not stars in it.
          std::vector<std::uint16_t> pixels(2 * 64 * 64, 1000);
          return WriteFitsFrames(folder, pixels, {2, 64, 300.0});
        }) {
    // The server's port is known only once service has been constructed, which happens after the
    // base class. The line is therefore appended here, before the comet window and its settings
    // window are opened.
    std::ofstream(data.path() / "service_hosts.txt", std::ios::app)
        << "cobs_service=" << service.http.Url("") << "\n";
    if (!viewer) return;
    ChooseMenuItem(*viewer, "&Photometry", "Comet Photometry");
    comet = program.window.CometPhotometry();
  }
  // Null when the photometry window is not there. OK and Cancel destroy the settings window, so
  // dlg must be fetched again through this method after either of them.
  Dlg* Open() {
    if (!comet) return nullptr;
    PressButton(*comet, "Update ICQ Settings...");
    dlg = program.window.CometIcqSettings();
    return dlg;
  }
  platform::ui::CComboBox& List(int id) { return *dlg->Item<platform::ui::CComboBox>(id); }
  // Selects the row and then sends the change notification itself, so that the window's handler
  // runs as it would after a user's pick.
  void Pick(int id, int row) {
    List(id).SetCurSel(row);
    dlg->SendCommand(id, platform::ui::CBN_SELCHANGE);
  }
  std::string Log() {
    auto* log = program.window.ProgressLog();
    return log ? log->Log().GetWindowText() : std::string();
  }
  std::string LastBox() const {
    return boxes.boxes().empty() ? std::string() : boxes.boxes().back().text;
  }
  // Presses the download button and waits for the box that ends the sequence.
  void Download() {
    // The number of boxes before the press tells a new box from those of earlier downloads in the
    // same test.
    const std::size_t before = boxes.boxes().size();
    PressButton(*dlg, "Check for Updated ICQ Definitions...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.boxes().size() > before; }, 60000));
    // The box alone is not the end: after a complete download busy_ is cleared only once
    // FinishDownloads has returned from it. Without this wait the next press could be refused as
    // still in progress.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->Downloading(); }, 60000));
  }
};

TEST(CometIcqSettingsDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(Dlg::kTemplate);
}

TEST(CometIcqSettingsDlgUiTest, CodesFromTheListsAndOk) {
  IcqSession s;
  ASSERT_TRUE(s.Open());
  EXPECT_EQ(s.dlg->GetWindowText(), "Comet ICQ Settings");
  // No settings file: the defaults, each list on its key's entry.
  const std::pair<int, const char*> codes[] = {{Dlg::kObserver, "KES"},
                                               {Dlg::kMethod, "C"},
                                               {Dlg::kTelescope, "L"},
                                               {Dlg::kCamera, "ZMP"},
                                               {Dlg::kChip, "IMX"}};
  for (const auto& [id, code] : codes) EXPECT_EQ(s.dlg->GetDlgItemText(id), code) << id;
  EXPECT_EQ(s.List(Dlg::kCalibration).GetLBText(s.List(Dlg::kCalibration).GetCurSel()),
            "Auto (uses CALSTAT keyword)");
  const int telescope = s.List(Dlg::kTelescopeList).GetCurSel();
  ASSERT_GE(telescope, 0);
  // Compares the key behind the selected row, not its text, which also checks that combo rows and
  // list entries run in the same order.
  EXPECT_EQ(s.dlg->List(kIcqTelescopeList)[std::size_t(telescope)].key, "L");
  EXPECT_EQ(s.dlg->List(kIcqMethodList)[std::size_t(s.List(Dlg::kMethodList).GetCurSel())].key,
            "C");
  EXPECT_TRUE(SaveWindowShot(*s.dlg->GetWidget(), "comet_icq_settings_window"));

  // A pick puts its key beside the list.
  ASSERT_GE(s.List(Dlg::kTelescopeList).GetCount(), 2);
  s.Pick(Dlg::kTelescopeList, 1);
  const std::string picked = s.dlg->List(kIcqTelescopeList)[1].key;
  EXPECT_EQ(s.dlg->GetDlgItemText(Dlg::kTelescope), picked);
  s.Pick(Dlg::kCalibration, 4);
  PressButton(*s.dlg, "Include Comet Altitude");
  PressButton(*s.dlg, "Include flux value in data point list");
  EXPECT_TRUE(s.dlg->IsDlgButtonChecked(Dlg::kAltitude));

  // An empty code: its message, nothing written, the window stays.
  s.dlg->SetDlgItemText(Dlg::kObserver, "ZED");
  // Observer, method and telescope are filled and are checked before the camera, so the camera
  // message is the one expected.
  s.dlg->SetDlgItemText(Dlg::kCamera, "");
  PressButton(*s.dlg, "OK");
  EXPECT_EQ(s.LastBox(), "Please specify camera");
  EXPECT_FALSE(fs::exists(s.data.path() / "settings_comet_icq.dat"));
  ASSERT_TRUE(s.program.window.CometIcqSettings());

  // Only the camera is filled in again. The observer "ZED" typed before the refusal must still be
  // in its edit, since the saved record is checked for it below.
  s.dlg->SetDlgItemText(Dlg::kCamera, "CMX");
  PressButton(*s.dlg, "OK");
  EXPECT_FALSE(s.program.window.CometIcqSettings());
  EXPECT_TRUE(fs::exists(s.data.path() / "settings_comet_icq.dat"));
  // The observatory's copy holds the same record.
  const std::string own = GetObsDataPath("settings_comet_icq.dat", true);
  // One OK writes both copies, the common one and the observatory's, and they must match byte for
  // byte.
  EXPECT_EQ(ReadAll(own), ReadAll(s.data.path() / "settings_comet_icq.dat"));
  CometIcqSettings saved;
  ASSERT_TRUE(LoadCometIcqSettings(saved));
  EXPECT_EQ(saved.observerCode, "ZED");
  EXPECT_EQ(saved.cameraCode, "CMX");
  EXPECT_EQ(saved.telescopeCode, picked);
  EXPECT_EQ(saved.calibrationChoice, 4);
  EXPECT_TRUE(saved.includeAltitude && saved.includeFlux);
  // The three options that were not pressed keep their default of off, which shows that each
  // button changes its own field only.
  EXPECT_FALSE(saved.includeLocation || saved.includeMagError || saved.autoMethod);

  // Opened again: a key in no entry shows the first description and stays in its edit.
  ASSERT_TRUE(s.Open());
  EXPECT_EQ(s.dlg->GetDlgItemText(Dlg::kCamera), "CMX");
  EXPECT_EQ(s.List(Dlg::kCameraList).GetCurSel(), 0);
  EXPECT_EQ(s.dlg->GetDlgItemText(Dlg::kObserver), "ZED");
  PressButton(*s.dlg, "Cancel");
  EXPECT_FALSE(s.program.window.CometIcqSettings());
}

TEST(CometIcqSettingsDlgUiTest, DownloadedListsReplaceTheShippedOnes) {
  IcqSession s;
  // The telescope and camera lists have lengths of their own, 6 and 7, so a list stored under the
  // wrong index would show in the counts below.
  s.service.lists = {{"inst_type", Lines("T", 6)},
                     {"method", Lines("M", 5)},
                     {"camera", Lines("K", 7)},
                     {"chip", Lines("P", 5)}};
  ASSERT_TRUE(s.Open());
  const std::string shippedFirst = s.List(Dlg::kChipList).GetLBText(0);
  s.Download();
  EXPECT_EQ(s.LastBox(), "Download OK");
  // Requests follow the list index, one at a time, and the telescope list is asked for under the
  // name "inst_type".
  EXPECT_EQ(s.service.asked,
            (std::vector<std::string>{"inst_type/vrn", "method/vrn", "camera/vrn", "chip/vrn"}));
  EXPECT_EQ(s.List(Dlg::kTelescopeList).GetCount(), 6);
  EXPECT_EQ(s.List(Dlg::kCameraList).GetLBText(6), "K number 6");
  EXPECT_NE(s.List(Dlg::kChipList).GetLBText(0), shippedFirst);
  EXPECT_EQ(s.dlg->GetDlgItemText(Dlg::kStatus), "");
  // Promotion moves the staged file: the operational name exists afterwards and the staged one is
  // gone.
  EXPECT_TRUE(fs::exists(s.data.path() / "download_icq_chip.txt"));
  EXPECT_FALSE(fs::exists(s.data.path() / "download_icq_chip_staged.txt"));
  const std::string log = s.Log();
  // File numbers in the log count from 1, so 1/4 is the telescope list with 6 entries and 3/4 the
  // camera list with 7.
  EXPECT_NE(log.find("ICQ file 1/4: [6] entries"), std::string::npos) << log;
  EXPECT_NE(log.find("ICQ file 3/4: [7] entries"), std::string::npos) << log;
}

TEST(CometIcqSettingsDlgUiTest, AnInvalidOrFailedDownloadKeepsTheListsInUse) {
  IcqSession s;
  // Lists of five entries are accepted here, while the four good lines further down are refused,
  // so the two cases pin the limit from both sides.
  s.service.lists = {{"inst_type", Lines("T", 6)},
                     {"method", Lines("M", 5)},
                     {"camera", Lines("K", 5)},
                     {"chip", Lines("P", 5)}};
  ASSERT_TRUE(s.Open());
  s.Download();
  ASSERT_EQ(s.LastBox(), "Download OK");
  const std::string before = ReadAll(s.data.path() / "download_icq_telescope.txt");

  // The fourth list has four good lines: nothing is moved.
  s.service.lists["inst_type"] = Lines("N", 8);
  s.service.lists["chip"] = Lines("Q", 4) + "no tab here\r\n\r\n";
  s.Download();
  EXPECT_EQ(s.LastBox(), "One or more of the downloaded files is invalid.");
  EXPECT_NE(s.Log().find("ICQ file 4/4: Insufficient entries; invalid."), std::string::npos);
  EXPECT_EQ(ReadAll(s.data.path() / "download_icq_telescope.txt"), before);
  // Still the 6 entries of the first download; 8 would mean that the rejected set had been loaded.
  EXPECT_EQ(s.List(Dlg::kTelescopeList).GetCount(), 6);

  // A list the service does not have: the download fails; the button works again.
  s.service.lists.erase("camera");
  s.Download();
  EXPECT_EQ(s.LastBox(), "Download failed.");
  EXPECT_EQ(ReadAll(s.data.path() / "download_icq_telescope.txt"), before);
  s.service.lists["camera"] = Lines("K", 5);
  s.service.lists["chip"] = Lines("P", 5);
  s.Download();
  EXPECT_EQ(s.LastBox(), "Download OK");
  // The table still holds the eight "N" lines for the telescope, which now come into use because
  // all four lists are valid.
  EXPECT_EQ(s.List(Dlg::kTelescopeList).GetCount(), 8);
}

}  // namespace
