#include "foundation/ui/check_updates_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <regex>
#include <thread>

#include "foundation/update_check.h"
#include "tests/loopback_server.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ScopedDataDir;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class CheckUpdatesUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loop_.server().Post(std::string(kUpdatePath),
                        [this](const httplib::Request&, httplib::Response& res) {
                          if (hold_) loop_.Hold();
                          res.status = status_;
                          res.set_content(reply_, "text/plain");
                        });
    loop_.Start();
    std::ofstream(data_.path() / "service_hosts.txt")
        << "# test service\nupdate_service = " << loop_.Url("")
        << "\nweb_site=https://example.test\n";
  }

  // Opens the window through its opener and returns its log once the check has ended.
  std::string RunCheck() {
    OpenCheckUpdates(slot_, nullptr);
    while (slot_->IsBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return slot_->GetDlgItemText(1377);
  }

  ScopedDataDir data_;
  varnu::test::Loopback<> loop_;
  std::unique_ptr<CCheckUpdatesDlg> slot_;
  int status_ = 200;
  std::string reply_;
  bool hold_ = false;
};

TEST_F(CheckUpdatesUiTest, ComparesTheLatestBuildWithTheInstalledOne) {
  struct Case {
    std::string reply;
    std::string latest;
    std::string verdict;
  } cases[] = {
      {"1.0.0\r\n1000\r\n", "1.0.0", "Current installed version is up-to-date."},
      {"1.0.1\n1001\n", "1.0.1", "A newer version is available."},
      {"1.0.0", "1.0.0", "Current installed version is up-to-date."},
      {"2.0.0\rbeta\r", "2.0.0", "Current installed version is up-to-date."},
  };
  for (const Case& c : cases) {
    reply_ = c.reply;
    const std::string log = RunCheck();
    EXPECT_NE(log.find("Received HTTP 200 [OK] from server."), std::string::npos) << log;
    EXPECT_NE(log.find("Current version=[1.0.0]"), std::string::npos) << log;
    EXPECT_NE(log.find(" Latest version=[" + c.latest + "]"), std::string::npos) << log;
    EXPECT_NE(log.find(c.verdict), std::string::npos) << log;
    EXPECT_EQ(ReadText(data_.path() / kVersionFileName), c.reply);
  }
  EXPECT_NE(slot_->GetDlgItemText(1323).find("https://example.test"), std::string::npos);
}

TEST_F(CheckUpdatesUiTest, EveryLineIsStampedAndAFailedCheckKeepsTheOlderFile) {
  std::ofstream(data_.path() / kVersionFileName) << "0.9\n900\n";
  status_ = 404;
  const std::string log = RunCheck();
  EXPECT_NE(log.find("HTTP response [404] returned (response should be 200)"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Latest version"), std::string::npos);
  EXPECT_EQ(ReadText(data_.path() / kVersionFileName), "0.9\n900\n");

  const std::regex stamped(R"(^\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\]: \S.*)");
  std::istringstream lines(log);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    ++count;
  }
  EXPECT_EQ(count, 2);  // connecting, then the status
}

TEST_F(CheckUpdatesUiTest, ClosingTheWindowEndsTheCheckItStarted) {
  hold_ = true;
  reply_ = "9.9.9\n99999\n";
  OpenCheckUpdates(slot_, nullptr);
  ASSERT_TRUE(slot_->IsBusy());
  slot_.reset();
  loop_.Release();
  // A check that outlived its window would still write the answer it was waiting for.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(data_.path() / kVersionFileName));
}

TEST(CheckUpdatesTemplateUiTest, ControlsFitTheWindow) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(735);
}

}  // namespace
