// A user looks a comet up in COBS (a loopback stand-in answering in its JSON form): the lookup
// window from the Tools menu, the results window with its pages and the fields of a record.
#include "comets/ui/comet_lookup_dlg.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "comets/comet_lookup_history.h"
#include "comets/ui/comet_object_dlg.h"
#include "platform/ui/controls.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/menu_choice.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

// One observation in the JSON form of the service, with just the fields these tests look at.
// std::to_string writes six decimals, so 12.25 is sent as 12.250000 and the results list has to
// shorten it again.
std::string Observation(const char* date, const char* observer, double mag) {
  return std::string(R"({"obs_date": ")") + date + R"(", "magnitude": )" + std::to_string(mag) +
         R"(, "observer": {"icq_name": ")" + observer +
         R"("}, "comet": {"fullname": "29P/Schwassmann-Wachmann"}})";
}

struct CobsStandin {
  Loopback<> http;
  std::mutex mutex;
  // The "des" parameter of each request in order of arrival, pages included.
  std::vector<std::string> designations;

  CobsStandin() {
    http.server().Get(
        "/api/obs_list.api", [this](const httplib::Request& req, httplib::Response& res) {
          const std::string des = req.get_param_value("des");
          {
            std::lock_guard lock(mutex);
            designations.push_back(des);
          }
          // Two names select the failures: "down" fails at HTTP level with status 500, while
          // "gone" is delivered normally but carries an error code in its JSON body. The window
          // reports them with different texts.
          if (des == "down") {
            res.status = 500;
            return;
          }
          if (des == "gone") return res.set_content(R"({"code": 404})", "application/json");
          // Any other name has two pages. The first holds three observations deliberately out of
          // date order, 2 January, 5 January and 3 January, so the window must sort them; the
          // second holds one and starts at number 101.
          const bool second = req.get_param_value("page") == "2";
          const std::string objects =
              second ? Observation("2023-12-01 01:00:00", "OLD", 14.0)
                     : Observation("2024-01-02 03:04:05", "AAA", 12.25) + "," +
                           Observation("2024-01-05 00:00:00", "BBB", 12.5) + "," +
                           Observation("2024-01-03 12:00:00", "CCC", 12.0);
          res.set_content(std::string(R"({"info": {"page": )") + (second ? "2" : "1") +
                              R"(, "pages": 2, "start": )" + (second ? "101" : "1") +
                              R"(}, "objects": [)" + objects + "]}",
                          "application/json");
        });
    http.Start();
  }
};

struct Lookup {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CobsStandin cobs;
  // Declared after the data folder, the box recorder and the server. Members are destroyed in
  // reverse order, so the program ends while all three still exist.
  std::unique_ptr<Program> p;
  CCometLookupDlg* lookup = nullptr;

  Lookup() {
    WriteUnreachableServiceHosts(data.path());
    std::ofstream(data.path() / "service_hosts.txt", std::ios::app)
        << "cobs_service=" << cobs.http.Url("") << "\n";
    p = std::make_unique<Program>();
    ChooseMenuItem(p->window, "&Tools", "COBS Comet Lookup");
    lookup = p->window.CometLookup();
  }
  // Null when no results window is open after the press. Otherwise it waits until the button is
  // enabled again, which OnDownload disabled before making the request, so on return the answer
  // has been handled.
  CCometObjectDlg* Download(const std::string& name) {
    lookup->SetDlgItemText(CCometLookupDlg::kName, name);
    lookup->SendCommand(CCometLookupDlg::kDownload);
    CCometObjectDlg* results = p->window.CometObject();
    if (!results) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return lookup->GetDlgItem(CCometLookupDlg::kDownload)->IsWindowEnabled(); }, 30000));
    return results;
  }
  std::string Status() const {
    return p->window.CometObject()->GetDlgItemText(CCometObjectDlg::kStatus);
  }
};

TEST(CometLookupUiTest, ObservationsOfAPageNewestFirstThenTheNextPage) {
  Lookup s;
  ASSERT_TRUE(s.lookup);
  CCometObjectDlg* results = s.Download("29P");
  ASSERT_TRUE(results);
  EXPECT_EQ(s.lookup->GetDlgItemText(CCometLookupDlg::kDownload), "Download");
  EXPECT_EQ(s.Status(), "Page 1 of 2");
  CMyListCtrlCometObject& list = results->Results();
  ASSERT_EQ(list.GetItemCount(), 3);
  // Newest first: BBB of 5 January, then CCC of 3 January, then AAA of 2 January, which was sent
  // first and now stands in row 2 with its magnitude 12.25.
  EXPECT_EQ(list.GetItemText(0, 3), "BBB");
  EXPECT_EQ(list.GetItemText(0, 1), "2024-01-05 00:00:00");
  EXPECT_EQ(list.GetItemText(0, 0), "1");
  EXPECT_EQ(list.GetItemText(2, 0), "3");
  EXPECT_EQ(list.GetItemText(2, 2), "12.25");
  EXPECT_FALSE(results->GetDlgItem(CCometObjectDlg::kPrevious)->IsWindowEnabled());
  EXPECT_TRUE(results->GetDlgItem(CCometObjectDlg::kNext)->IsWindowEnabled());

  list.SetItemState(2, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  // The details are waited for rather than read at once after the selection; 38 rows mean that the
  // whole record is shown.
  ASSERT_TRUE(QTest::qWaitFor([&] { return results->Details().GetItemCount() == 38; }, 10000));
  EXPECT_EQ(results->Details().GetItemText(0, 0), "Obs_Date");
  EXPECT_EQ(results->Details().GetItemText(0, 1), "2024-01-02 03:04:05");
  EXPECT_EQ(results->Details().GetItemText(7, 1), "AAA");
  EXPECT_TRUE(SaveWindowShot(*results->GetWidget(), "comet_results"));

  results->SendCommand(CCometObjectDlg::kNext);
  // Waits for the row count as well as for the end of the request, since the first page's three
  // rows stay a possible state until the second page has been filled in.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !results->Busy() && list.GetItemCount() == 1; }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.Status() == "Page 2 of 2"; }, 10000));
  // Numbering goes on from the page's "start" value instead of beginning at 1 again.
  EXPECT_EQ(list.GetItemText(0, 0), "101");
  EXPECT_TRUE(results->GetDlgItem(CCometObjectDlg::kPrevious)->IsWindowEnabled());
  EXPECT_FALSE(results->GetDlgItem(CCometObjectDlg::kNext)->IsWindowEnabled());
  {
    std::lock_guard lock(s.cobs.mutex);
    // The second entry is the request for page 2, which repeats the name. The history below still
    // holds it once, as changing the page does not go through the lookup window.
    EXPECT_EQ(s.cobs.designations, (std::vector<std::string>{"29P", "29P"}));
  }
  EXPECT_EQ(LoadCometLookupHistory(), std::vector<std::string>{"29P"});
  EXPECT_TRUE(s.boxes.boxes().empty());
  EXPECT_TRUE(SaveWindowShot(*s.lookup->GetWidget(), "comet_lookup"));
}

TEST(CometLookupUiTest, RefusalsShowTheirTexts) {
  Lookup s;
  ASSERT_TRUE(s.lookup);
  s.lookup->SetDlgItemText(CCometLookupDlg::kName, "");
  s.lookup->SendCommand(CCometLookupDlg::kDownload);
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].text, "Please specify an object name");
  // An empty name is refused before the results window is asked for, so none has been opened.
  EXPECT_FALSE(s.p->window.CometObject());

  ASSERT_TRUE(s.Download("down"));
  EXPECT_EQ(s.Status(), "Unable to retrieve object from COBS website.");
  ASSERT_TRUE(s.Download("gone"));
  EXPECT_EQ(s.Status(), "Unable to parse comet information.");
  // One box from the empty name and one from "gone": the HTTP failure of "down" shows in the
  // status line only.
  ASSERT_EQ(s.boxes.boxes().size(), 2u);
  EXPECT_EQ(s.boxes.boxes()[1].text, "Unable to retrieve the specified object.");
  EXPECT_EQ(s.p->window.CometObject()->Results().GetItemCount(), 0);
  // The newest name first; the combo lists them.
  EXPECT_EQ(s.lookup->History(), (std::vector<std::string>{"gone", "down"}));
  // Two rows although the button was pressed three times, since the refused empty name never
  // reaches the history.
  EXPECT_EQ(s.lookup->Item<platform::ui::CComboBox>(CCometLookupDlg::kName)->GetCount(), 2);
}

}  // namespace
