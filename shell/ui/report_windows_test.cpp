// The report windows from the main window: a written report shown in its window, the send
// window reading and rewriting it, and the archive of submitted reports from the main menu.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "foundation/paths.h"
#include "reports/ui/report_ades_dlg.h"
#include "reports/ui/report_dlg.h"
#include "reports/ui/reports_submitted_dlg.h"
#include "reports/ui/send_report_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::ScopedDataDir;

constexpr int kViewMpcReports = 33920;

constexpr char kReport[] =
    "COD L01\r\n"
    "ACK MPCReport file updated 2026.03.04 01:02:03\r\n"
    "NUM 1\r\n"
    "NET Gaia DR2\r\n"
    "     K26A01B  C2026 03 04.21258 12 34 56.78 -12 34 56.7          18.5 G      L01\r\n"
    "----- end -----\r\n";

// Keeps the "source" part of each POST; named in service_hosts.txt unless told otherwise.
struct Server {
  explicit Server(bool named = true) {
    loopback.server().Post(".*", [this](const httplib::Request&, httplib::Response& res,
                                        const httplib::ContentReader& read) {
      std::string name, source;
      read(
          [&](const httplib::MultipartFormData& head) {
            name = head.name;
            return true;
          },
          [&](const char* data, std::size_t n) {
            if (name == "source") source.append(data, n);
            return true;
          });
      std::lock_guard lock(mutex);
      sources.push_back(std::move(source));
      res.set_content("accepted", "text/plain");
    });
    loopback.Start();
    if (named) Name();
  }
  void Name() {
    std::ofstream(DataFolderFile("/service_hosts.txt"))
        << "minor_planet_center=" << loopback.Url("") << "\n";
  }
  varnu::test::Loopback<> loopback;
  std::mutex mutex;
  std::vector<std::string> sources;
};

// Presses Send and waits until the submission is over.
void SendAndWait(CSendReportDlg& send) {
  send.SendCommand(1788);
  while (send.IsSubmitting() || !send.GetDlgItem(1788)->IsWindowEnabled())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(ReportWindowsMainUiTest, AReportReplacesTheOpenWindowOfItsKind) {
  ScopedDataDir data;
  Program p;
  ASSERT_TRUE(p.window.ShowReport(ReportFormat::kAdes, "permID|obsTime\r\n"));
  ASSERT_TRUE(p.window.ShowReport(ReportFormat::kMpc1992, "first\r\n"));
  ASSERT_TRUE(p.window.ShowReport(ReportFormat::kMpc1992, kReport));
  CReportDlg* mpc = p.window.ReportMpc1992();
  ASSERT_NE(mpc, nullptr);
  EXPECT_TRUE(mpc->IsWindowVisible());
  EXPECT_EQ(mpc->GetWindowText(), "Report (MPC1992 format)");
  EXPECT_EQ(mpc->GetReportText(), kReport);
  ASSERT_NE(p.window.ReportAdes(), nullptr);
  EXPECT_EQ(p.window.ReportAdes()->GetReportText(), "permID|obsTime\r\n");
}

// "Report - MPC1992" / "Report - ADES" bring back a dismissed report with its text, else open
// an empty window.
TEST(ReportWindowsMainUiTest, TheMenuBringsBackADismissedReport) {
  ScopedDataDir data;
  Program p;
  p.window.SendCommand(33810);
  ASSERT_NE(p.window.ReportAdes(), nullptr);
  EXPECT_TRUE(p.window.ReportAdes()->IsWindowVisible());
  EXPECT_EQ(p.window.ReportAdes()->GetReportText(), "");

  ASSERT_TRUE(p.window.ShowReport(ReportFormat::kMpc1992, kReport));
  p.window.ReportMpc1992()->SendCommand(1002);  // Dismiss
  EXPECT_FALSE(p.window.ReportMpc1992()->IsWindowVisible());
  p.window.SendCommand(33809);
  ASSERT_NE(p.window.ReportMpc1992(), nullptr);
  EXPECT_TRUE(p.window.ReportMpc1992()->IsWindowVisible());
  EXPECT_EQ(p.window.ReportMpc1992()->GetReportText(), kReport);
}

// Send to MPC from the report window: the acknowledgement goes into the report's header, the
// header as rewritten is sent and archived, and the archive lists it.
TEST(ReportWindowsMainUiTest, SendingRewritesTheHeaderInTheReportWindowAndArchivesIt) {
  ScopedDataDir data;
  Server server;
  Program p;
  ASSERT_TRUE(p.window.ShowReport(ReportFormat::kMpc1992, kReport));
  p.window.ReportMpc1992()->SendCommand(1789);
  CSendReportDlg* send = p.window.SendReport();
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->GetWindowText(), "Send Report to Minor Planet Center");
  send->SetDlgItemText(1324, "me@x.org");
  send->SetDlgItemText(1325, "NEOCP");
  SendAndWait(*send);

  const std::string rewritten =
      "COD L01\r\n"
      "NUM 1\r\n"
      "AC2 me@x.org\r\n"
      "ACK NEOCP\r\n"
      "NET Gaia DR2\r\n"
      "     K26A01B  C2026 03 04.21258 12 34 56.78 -12 34 56.7          18.5 G      L01\r\n"
      "----- end -----\r\n";
  EXPECT_EQ(p.window.ReportMpc1992()->GetReportText(), rewritten);
  EXPECT_EQ(server.sources, std::vector<std::string>{rewritten});

  p.window.SendCommand(kViewMpcReports);
  CReportsSubmittedDlg* archive = p.window.SubmittedReports();
  ASSERT_NE(archive, nullptr);
  EXPECT_TRUE(archive->IsWindowVisible());
  EXPECT_EQ(archive->GetWindowText(), "Submitted MPC Reports");
  ASSERT_EQ(archive->Reports().size(), 1u);
  const auto bytes = varnu::test::ReadFileBytes(archive->Reports()[0].path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), rewritten + "\r\n");
}

// The send window reads the server's address at each send: a line changed while it stays open
// sends the next report to the new server.
TEST(ReportWindowsMainUiTest, AServerAddressChangedWhileOpenTakesTheNextSend) {
  ScopedDataDir data;
  Server first, second(false);
  Program p;
  ASSERT_TRUE(p.window.ShowReport(ReportFormat::kMpc1992, kReport));
  p.window.ReportMpc1992()->SendCommand(1789);
  CSendReportDlg* send = p.window.SendReport();
  ASSERT_NE(send, nullptr);
  send->Item<CComboBox>(1361)->SetCurSel(1);  // Test mode: nothing archived, no duplicate
  send->SendCommand(1361, CBN_SELCHANGE);
  send->SetDlgItemText(1324, "me@x.org");
  SendAndWait(*send);
  second.Name();
  SendAndWait(*send);
  EXPECT_EQ(first.sources.size(), 1u);
  EXPECT_EQ(second.sources.size(), 1u) << send->GetDlgItemText(1786);
}

// The ADES send window reads the ADES report, not the empty 80-column one: it goes on to the
// acknowledgement check.
TEST(ReportWindowsMainUiTest, TheAdesSendWindowReadsTheAdesReport) {
  ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  ASSERT_TRUE(p.window.ShowReport(ReportFormat::kMpc1992, ""));
  ASSERT_TRUE(p.window.ShowReport(ReportFormat::kAdes, "permID|obsTime\r\n"));
  p.window.ReportAdes()->SendCommand(1785);
  CSendReportDlg* send = p.window.SendReport();
  ASSERT_NE(send, nullptr);
  send->SetDlgItemText(1324, "");
  send->SendCommand(1788);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Acknowledgement email must not be blank");
  EXPECT_NE(send->GetDlgItemText(1786).find("Report format: [ADES]"), std::string::npos);
}

}  // namespace
