#include "satellites/ui/sat_sites_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/paths.h"
#include "satellites/sat_sites.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

std::string SitesPath() {
  return DataFolderFile(kSatSitesFile);
}

std::string ReadText() {
  const auto bytes = varnu::test::ReadFileBytes(SitesPath());
  return std::string(bytes.begin(), bytes.end());
}

struct Window {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  std::unique_ptr<CPlotSatSitesDlg> dlg;

  void Open() {
    dlg = std::make_unique<CPlotSatSitesDlg>(nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~Window() {
    if (dlg) dlg->DestroyWindow();
  }
};

TEST(SatSitesUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(822);
}

TEST(SatSitesUiTest, OkWritesTheTextAsTheWholeFile) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "Sites.txt");
  EXPECT_EQ(w.dlg->GetDlgItemText(1808), "");
  w.dlg->SetDlgItemText(1808, "1234 Home 45.5 -70.25 250 J. Doe\n0002 B 1.5 2.5 3");
  w.dlg->SendCommand(1002);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_TRUE(w.boxes.boxes().empty());
  EXPECT_EQ(ReadText(), "1234 Home 45.5 -70.25 250 J. Doe\r\n0002 B 1.5 2.5 3");
  ASSERT_TRUE(ReadSatSites());
  EXPECT_EQ(ReadSatSites()->size(), 2u);

  w.Open();
  EXPECT_EQ(w.dlg->GetDlgItemText(1808), "1234 Home 45.5 -70.25 250 J. Doe\n0002 B 1.5 2.5 3");
  w.dlg->SetDlgItemText(1808, "");
  w.dlg->SendCommand(1002);
  EXPECT_TRUE(fs::exists(SitesPath()));
  EXPECT_EQ(ReadText(), "");
  EXPECT_TRUE(ReadSatSites()->empty());
}

TEST(SatSitesUiTest, CancelLeavesTheFile) {
  Window w;
  varnu::test::WriteFileBytes(SitesPath(), {'a', '\r', '\n'});
  w.Open();
  EXPECT_EQ(w.dlg->GetDlgItemText(1808), "a\n");
  w.dlg->SetDlgItemText(1808, "changed");
  w.dlg->SendCommand(1041);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_EQ(ReadText(), "a\r\n");
  EXPECT_TRUE(w.boxes.boxes().empty());
}

// A file that cannot be written is reported and the window keeps the user's text, so that a
// second OK can still save it.
TEST(SatSitesUiTest, AFailedWriteKeepsTheWindowAndItsText) {
  Window w;
  fs::create_directory(SitesPath());
  w.Open();
  const std::string typed = "0005 Roof 12.5 13.5 14 typed by hand";
  w.dlg->SetDlgItemText(1808, typed);
  w.dlg->SendCommand(1002);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Could not open file for writing");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(w.boxes.boxes()[0].owner, w.dlg->GetSafeHwnd());
  ASSERT_TRUE(w.dlg->IsWindow());
  EXPECT_TRUE(w.dlg->IsWindowVisible());
  EXPECT_EQ(w.dlg->GetDlgItemText(1808), typed);
  EXPECT_TRUE(fs::is_directory(SitesPath()));

  fs::remove(SitesPath());
  w.dlg->SendCommand(1002);
  EXPECT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_EQ(ReadText(), typed);
}

}  // namespace
