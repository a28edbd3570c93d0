#include "orbits/ui/jpl_interface_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <fstream>

#include "imagemodel/horizons_rows.h"
#include "orbits/horizons_request.h"
#include "orbits/ui/jpl_select_record_dlg.h"
#include "platform/ui/controls.h"
#include "reports/observatory.h"
#include "tests/horizons_standin.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::HorizonsStandin;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

// As a Julian date this is 1705262400 / 86400 + 2440587.5 = 2460324.333333, the first time
// expected in the TLIST of the dataset test.
constexpr double kT0 = 1705262400.0;  // 2024-01-14 20:00:00 UTC

// Overlapping matches count too, since the search goes on one character after each hit: "aaa"
// holds "aa" twice.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

class JplInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    observatory_.name = "Backyard";
    horizons_.t0 = kT0;
    Open();
  }
  // Also called in the middle of a test to get a second window. The old one is destroyed first, so
  // the new one starts from what is stored in the data directory and not beside a window that
  // still uses it.
  void Open() {
    dlg_.reset();
    CJPLInterfaceDlg::Links links;
    links.observatory = [this]() -> const Observatory* {
      return haveObservatory_ ? &observatory_ : nullptr;
    };
    links.imageTimes = [this] { return imageTimes_; };
    links.attachToDataset = [this](const std::string& path) { attached_.push_back(path); };
    // Three answers are possible: nothing without a planner, false for invalid inputs, true for a
    // usable range. The range is filled in for false as well, so a window that overlooked the
    // result would send a query and fail the test.
    links.plannerRange = [this](std::string& start, std::string& stop,
                                int& step) -> std::optional<bool> {
      if (!planner_) return std::nullopt;
      start = "2024-01-14 20:00:00";
      stop = "2024-01-15 20:00:00";
      step = 10;
      return *planner_;
    };
    links.showInPlanner = [this](const std::string& path) { planned_.push_back(path); };
    links.showMajorBodies = [this] { ++majorBodyLists_; };
    links.server = [this] { return server_.empty() ? horizons_.Url() : server_; };
    dlg_ = std::make_unique<CJPLInterfaceDlg>(nullptr, std::move(links));
    ASSERT_TRUE(dlg_->Create());
    dlg_->ShowWindow(SW_SHOW);
  }
  // Selecting an entry from code sends no notification, so CBN_SELCHANGE is sent by hand to make
  // the window react to the new type. The type is used directly as the combo index, so the kLookup
  // values must follow the order of the entries.
  void SetTarget(int type, const std::string& target) {
    dlg_->Item<CComboBox>(CJPLInterfaceDlg::kLookupCombo)->SetCurSel(type);
    dlg_->SendCommand(CJPLInterfaceDlg::kLookupCombo, CBN_SELCHANGE);
    dlg_->SetDlgItemText(CJPLInterfaceDlg::kTargetCombo, target);
  }
  // Sends the command and waits until its query has ended and its answer was handled.
  void Run(int command) {
    dlg_->SendCommand(command);
    // The wait keeps the event loop running, which the window needs to get its messages. A refused
    // command starts no query, so the wait ends at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dlg_->IsBusy(); }, 20000));
    // More rounds of the event loop deliver what is still queued when the window stops being busy,
    // and whatever handling it posts in turn.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  std::string Log() { return dlg_->GetDlgItem(CJPLInterfaceDlg::kLog)->GetWindowText(); }

  ScopedDataDir data_;
  MessageBoxRecorder boxes_;
  HorizonsStandin horizons_;
  Observatory observatory_;
  bool haveObservatory_ = true;
  // Nothing stands for a missing image manager, an empty list for an image set without images.
  std::optional<std::vector<double>> imageTimes_;
  std::optional<bool> planner_;
  std::string server_;
  std::vector<std::string> attached_, planned_;
  int majorBodyLists_ = 0;
  // Declared last and so destroyed first: its callbacks read the members above, and its queries go
  // to horizons_.
  std::unique_ptr<CJPLInterfaceDlg> dlg_;
};

TEST_F(JplInterfaceTest, MajorBodyTargetsMustBeNumeric) {
  // "82-" starts with digits, so a check that stopped after a leading number would take it for 82.
  SetTarget(kLookupMajorBody, "82-");
  Run(CJPLInterfaceDlg::kCheckObject);
  EXPECT_NE(Log().find("Major-body lookup requires a numeric target ID."), std::string::npos);
  EXPECT_NE(Log().find("Use \"Search->Major-body Lookup\" to find relevant ID numbers."),
            std::string::npos);
  EXPECT_TRUE(horizons_.Batches().empty());
  EXPECT_TRUE(dlg_->RecentTargets().entries().empty());

  SetTarget(kLookupMajorBody, "-82");
  Run(CJPLInterfaceDlg::kCheckObject);
  const auto batches = horizons_.Batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(horizons_.formats[0], "text");
  // rfind from position 0 can match only at the start, so this tests how the batch begins. The ID
  // of a major body goes out bare, unlike the '433;' of a small body.
  EXPECT_EQ(batches[0].rfind("!$$SOF\r\nCOMMAND='-82'\r\n", 0), 0u) << batches[0];
  EXPECT_NE(batches[0].find("STEP_SIZE='60min'\r\n"), std::string::npos);
  EXPECT_NE(batches[0].find("START_TIME='"), std::string::npos);
  // Check Object only shows the answer.
  EXPECT_NE(Log().find("Response received:"), std::string::npos);
  EXPECT_NE(Log().find("Target body name: 29P/Schwassmann-Wachmann 1"), std::string::npos);
  EXPECT_EQ(Count(Log(), "Ready."), 2u);
  EXPECT_TRUE(attached_.empty());
  EXPECT_EQ(dlg_->QueryKind(), kQueryCheckObject);
  ASSERT_EQ(dlg_->RecentTargets().entries().size(), 1u);
  EXPECT_EQ(dlg_->RecentTargets().entries()[0].value, kLookupMajorBody);
}

TEST_F(JplInterfaceTest, RecentTargetsMoveToTheFrontAndComeBack) {
  // The repeated "2019 Y4" must move up instead of being listed twice, which leaves two entries
  // with "2019 Y4" before "433".
  for (const char* target : {"2019 Y4", "433", "2019 Y4"}) {
    SetTarget(kLookupDesignation, target);
    if (std::string(target) == "433") SetTarget(kLookupNumber, target);
    Run(CJPLInterfaceDlg::kCheckObject);
  }
  const auto& entries = dlg_->RecentTargets().entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "2019 Y4");
  EXPECT_EQ(entries[1].name, "433");
  // "!$$SOF\r\n" takes 8 characters, so position 8 is the start of the line right after it.
  EXPECT_EQ(horizons_.Batches()[1].find("COMMAND='433;'"), 8u);

  Open();  // a new window reads the list and the stored lookup type
  EXPECT_EQ(dlg_->GetDlgItem(CJPLInterfaceDlg::kTargetCombo)->GetWindowText(), "2019 Y4");
  EXPECT_EQ(dlg_->Item<CComboBox>(CJPLInterfaceDlg::kTargetCombo)->GetCount(), 2);
  EXPECT_EQ(dlg_->Item<CComboBox>(CJPLInterfaceDlg::kLookupCombo)->GetCurSel(), kLookupDesignation);
  // Entry 1 is "433", which was queried as a number. Choosing it must bring back that lookup type
  // along with the text.
  dlg_->Item<CComboBox>(CJPLInterfaceDlg::kTargetCombo)->SetCurSel(1);
  dlg_->SendCommand(CJPLInterfaceDlg::kTargetCombo, CBN_SELCHANGE);
  EXPECT_EQ(dlg_->Item<CComboBox>(CJPLInterfaceDlg::kLookupCombo)->GetCurSel(), kLookupNumber);
}

TEST_F(JplInterfaceTest, TheTwentyFirstTargetDropsTheOldest) {
  // All 21 names differ, so each query adds an entry. The list keeps 20, newest first: 21 down to
  // 2, with 1 dropped.
  for (int i = 1; i <= 21; ++i) {
    SetTarget(kLookupNumber, std::to_string(i));
    Run(CJPLInterfaceDlg::kCheckObject);
  }
  const auto& entries = dlg_->RecentTargets().entries();
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries.front().name, "21");
  EXPECT_EQ(entries.back().name, "2");
  EXPECT_EQ(dlg_->Item<CComboBox>(CJPLInterfaceDlg::kTargetCombo)->GetCount(), 20);
}

TEST_F(JplInterfaceTest, AttachToDatasetSendsTheImageTimesAndStoresTheTarget) {
  SetTarget(kLookupDesignation, "29P");
  Run(CJPLInterfaceDlg::kCmdAttachDataset);
  EXPECT_NE(Log().find("Dataset must contain at least one image."), std::string::npos);
  imageTimes_ = std::vector<double>{};
  Run(CJPLInterfaceDlg::kCmdAttachDataset);
  EXPECT_EQ(Count(Log(), "Dataset must contain at least one image."), 2u);
  EXPECT_TRUE(horizons_.Batches().empty());

  imageTimes_ = std::vector<double>{kT0, kT0 + 300.0, kT0 + 600.0};
  Run(CJPLInterfaceDlg::kCmdAttachDataset);
  const auto batches = horizons_.Batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_NE(batches[0].find("TLIST_TYPE=JD\r\nTLIST= '2460324.333333'"), std::string::npos);
  // The three image times are in the list, along with 11 more that the request adds.
  EXPECT_EQ(horizons_.RequestedTimes(batches[0]).size(), 3u + 11u);
  // The time list takes the place of a range, so no start time may appear.
  EXPECT_EQ(batches[0].find("START_TIME"), std::string::npos);
  ASSERT_EQ(attached_.size(), 1u);
  EXPECT_EQ(attached_[0], JplResponseFile());
  const auto stored = LoadStoredCometName();
  ASSERT_TRUE(stored);
  // The answer's target body name, "29P/Schwassmann-Wachmann 1", corresponds to these two stored
  // parts, without the slash.
  EXPECT_EQ(stored->designation, "29P");
  EXPECT_EQ(stored->name, "Schwassmann-Wachmann 1");
  EXPECT_EQ(Log().find("No ephemeris rows"), std::string::npos);
}

TEST_F(JplInterfaceTest, SeveralMatchingRecordsOpenTheSelectionInsteadOfAttaching) {
  horizons_.ambiguous = {"2019 Y4"};
  imageTimes_ = std::vector<double>{kT0};
  SetTarget(kLookupDesignation, "2019 Y4");
  Run(CJPLInterfaceDlg::kCmdAttachDataset);
  EXPECT_TRUE(attached_.empty());
  CJPLSelectRecordDlg* select = dlg_->RecordSelection();
  ASSERT_TRUE(select);
  ASSERT_EQ(select->List().GetItemCount(), 2);
  EXPECT_EQ(select->List().GetItemText(1, 1), "90004452");
  // The trailing blanks belong to the expected text: the name cell is shown untrimmed.
  EXPECT_EQ(select->List().GetItemText(1, 3), "C/2019 Y4-B  ");

  select->SendCommand(CJPLSelectRecordDlg::kSelect);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Please select an item to continue");
  EXPECT_EQ(boxes_.boxes()[0].caption, "Error");

  select->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  select->SendCommand(CJPLSelectRecordDlg::kSelect);
  // The choice itself starts the query, so the test waits here without Run.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dlg_->IsBusy(); }, 20000));
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(dlg_->RecordSelection());
  const auto batches = horizons_.Batches();
  ASSERT_EQ(batches.size(), 2u);
  // A number typed by the user ends in one ';', as in '433;', while a chosen record ends in two.
  // The time list and the attached file below show that the earlier dataset query was repeated,
  // not replaced by a plain check.
  EXPECT_EQ(batches[1].find("COMMAND='90004452;;'\r\n"), 8u) << batches[1];
  EXPECT_NE(batches[1].find("TLIST_TYPE=JD"), std::string::npos);
  EXPECT_EQ(dlg_->Item<CComboBox>(CJPLInterfaceDlg::kLookupCombo)->GetCurSel(), kLookupNumber);
  EXPECT_EQ(attached_.size(), 1u);
}

TEST_F(JplInterfaceTest, BadAnswersGiveNoRowsAndALogLine) {
  imageTimes_ = std::vector<double>{kT0};
  SetTarget(kLookupDesignation, "29P");
  // Each answer breaks one thing the parsers rely on: capitalised months, the "Primary Desig"
  // column title that marks a record list, or the full length of a major-body line, cut here to 70
  // characters.
  struct Case {
    const char* name;
    bool lowerCase;
    std::string answer;
    int command;
    const char* logLine;
  } cases[] = {
      {"month in small letters", true, "", CJPLInterfaceDlg::kCmdAttachDataset,
       "No ephemeris rows found in the response."},
      {"header without Primary Desig", false,
       "    Record #  Epoch-yr  Name\n    90004451    2020     ATLAS\n",
       CJPLInterfaceDlg::kCmdAttachDataset, "No ephemeris rows found in the response."},
      {"short major-body lines", false,
       HorizonsStandin::MajorBodyLine("399", "Earth", "").substr(0, 70) + "\n",
       CJPLInterfaceDlg::kCmdMajorBody, "No major bodies found in the response."},
  };
  for (const Case& c : cases) {
    horizons_.lowerCaseMonths = c.lowerCase;
    horizons_.fixedAnswer = c.answer;
    // The log keeps growing and the first two cases expect the same line, so only the increase
    // counts.
    const std::size_t before = Count(Log(), c.logLine);
    Run(c.command);
    EXPECT_EQ(Count(Log(), c.logLine), before + 1) << c.name;
    EXPECT_FALSE(dlg_->RecordSelection()) << c.name;
  }
  // An answer without usable rows is still handed on: both dataset cases attach the file, and the
  // major-body case still shows its list.
  EXPECT_EQ(attached_.size(), 2u);
  EXPECT_EQ(majorBodyLists_, 1);
}

TEST_F(JplInterfaceTest, MajorBodyListRequest) {
  Run(CJPLInterfaceDlg::kCmdMajorBody);
  ASSERT_EQ(horizons_.Batches().size(), 1u);
  EXPECT_EQ(horizons_.Batches()[0], MajorBodyRequestText());
  EXPECT_EQ(majorBodyLists_, 1);
  EXPECT_EQ(Log().find("No major bodies"), std::string::npos);

  // Stands in for a choice in the major-body list. The lookup type must follow the ID, and with it
  // which of the target and TLE boxes is enabled.
  dlg_->ApplyTargetId(-82);
  EXPECT_EQ(dlg_->GetDlgItem(CJPLInterfaceDlg::kTargetCombo)->GetWindowText(), "-82");
  EXPECT_EQ(dlg_->Item<CComboBox>(CJPLInterfaceDlg::kLookupCombo)->GetCurSel(), kLookupMajorBody);
  EXPECT_TRUE(dlg_->GetDlgItem(CJPLInterfaceDlg::kTargetCombo)->IsWindowEnabled());
  EXPECT_FALSE(dlg_->GetDlgItem(CJPLInterfaceDlg::kTleText)->IsWindowEnabled());
}

TEST_F(JplInterfaceTest, TleTargetsSendTheirLines) {
  SetTarget(kLookupTle, "");
  EXPECT_TRUE(dlg_->GetDlgItem(CJPLInterfaceDlg::kTleText)->IsWindowEnabled());
  EXPECT_FALSE(dlg_->GetDlgItem(CJPLInterfaceDlg::kTargetCombo)->IsWindowEnabled());
  Run(CJPLInterfaceDlg::kCheckObject);
  EXPECT_NE(Log().find("Please provide Two-Line Element (TLE)."), std::string::npos);
  // The text goes in with bare line feeds; the request must carry CR LF, with the first TLE line
  // on a line of its own after the opening quote.
  dlg_->SetDlgItemText(CJPLInterfaceDlg::kTleText, "ISS\n1 25544U 98067A\n2 25544  51.6");
  Run(CJPLInterfaceDlg::kCheckObject);
  ASSERT_EQ(horizons_.Batches().size(), 1u);
  EXPECT_NE(horizons_.Batches()[0].find(
                "COMMAND='TLE'\r\nTLE='\r\nISS\r\n1 25544U 98067A\r\n2 25544  51.6'\r\n"),
            std::string::npos)
      << horizons_.Batches()[0];
  // TLE targets are not remembered as recent ones, even after a successful query.
  EXPECT_TRUE(dlg_->RecentTargets().entries().empty());
}

TEST_F(JplInterfaceTest, FailedQueriesAreLoggedAndKeepTheLastAnswer) {
  SetTarget(kLookupDesignation, "29P");
  Run(CJPLInterfaceDlg::kCheckObject);
  std::ifstream first(JplResponseFile());
  const std::string kept((std::istreambuf_iterator<char>(first)), {});
  ASSERT_FALSE(kept.empty());
  struct Case {
    int status;
    std::string server;
    const char* line;
  } cases[] = {
      {500, "", "HTTP response [500] returned for [127.0.0.1] (response should be 200)"},
      {200, "http://127.0.0.1:1", "Unable to establish a connection with [127.0.0.1]"},
      {200, "http://example.org", "Unable to establish a connection with [example.org]"},
  };
  for (const Case& c : cases) {
    horizons_.status = c.status;
    server_ = c.server;
    Run(CJPLInterfaceDlg::kCheckObject);
    EXPECT_NE(Log().find(c.line), std::string::npos) << c.line;
  }
  std::ifstream after(JplResponseFile());
  // Only a good answer may replace the response file, since the attach callbacks are given its
  // path.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), kept);
  EXPECT_EQ(horizons_.Batches().size(), 2u);
}

TEST_F(JplInterfaceTest, ObservatoryPlannerAndBusyRefusals) {
  SetTarget(kLookupDesignation, "29P");
  haveObservatory_ = false;
  Run(CJPLInterfaceDlg::kCheckObject);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text,
            "Please specify Observatory information\r\nSettings->Observatory");
  haveObservatory_ = true;
  Run(CJPLInterfaceDlg::kCmdAttachPlanner);
  // The recorder keeps earlier boxes, so this is the observatory message plus one new one.
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[1].text, "Session planner not opened.\r\nGo to Tools->Session Planner");
  EXPECT_EQ(boxes_.boxes()[1].caption, "Error");
  planner_ = false;  // invalid planner inputs: nothing is sent
  Run(CJPLInterfaceDlg::kCmdAttachPlanner);
  EXPECT_TRUE(horizons_.Batches().empty());

  planner_ = true;
  Run(CJPLInterfaceDlg::kCmdAttachPlanner);
  ASSERT_EQ(horizons_.Batches().size(), 1u);
  EXPECT_NE(horizons_.Batches()[0].find("START_TIME='2024-01-14 20:00:00'\r\nSTOP_TIME='2024-01-15 "
                                        "20:00:00'\r\nSTEP_SIZE='10min'\r\n"),
            std::string::npos);
  EXPECT_EQ(planned_, std::vector<std::string>{JplResponseFile()});

  horizons_.hold = true;
  dlg_->SendCommand(CJPLInterfaceDlg::kCheckObject);
  ASSERT_TRUE(dlg_->IsBusy());
  dlg_->SendCommand(CJPLInterfaceDlg::kCmdMajorBody);
  EXPECT_NE(Log().find("Query in progress -- please wait."), std::string::npos);
  horizons_.server.Release();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dlg_->IsBusy(); }, 20000));
  // The planner query and the held one; the refused major-body request was neither sent nor kept
  // for later.
  EXPECT_EQ(horizons_.Batches().size(), 2u);
}

}  // namespace
